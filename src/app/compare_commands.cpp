#include "app/compare_commands.h"

#include <memory>
#include <vector>

#include "app/command_messages.h"
#include "app/load_catalogue.h"
#include "catalog/catalog.h"
#include "export/catalog_diff.h"
#include "export/duplicates.h"

namespace catprint {

int RunDiff(const DiffRequest& request, OutputSink& out) {
  Catalog old_catalog, new_catalog;
  bool unreadable = false, cut_short = false;
  for (auto [catalog, name] : {std::pair{&old_catalog, &request.old_catalog},
                               std::pair{&new_catalog, &request.new_catalog}}) {
    const CatalogueLoad load = LoadCatalogue(*catalog, *name);
    // What a cut one holds whole is compared; the status says it was not all.
    if (!SayHowItLoaded(load)) (load.failure ? unreadable : cut_short) = true;
  }
  if (unreadable) return kDiffTrouble;
  std::optional<std::string_view> volume;
  if (request.volume) volume = *request.volume;
  const DiffResult result =
      DiffCatalogs(*old_catalog.CatalogRoot, *new_catalog.CatalogRoot, volume, out);
  if (result.write_failed) {
    Say("cannot write the differences: " + out.Reason());
    return kDiffTrouble;
  }
  if (result.volume_missing) {
    Say("no volume named '" + *request.volume + "' in " + request.old_catalog + " or " +
        request.new_catalog);
    return kDiffTrouble;
  }
  if (cut_short) return kDiffTrouble;
  return result.differences == 0 ? kDiffSame : kDiffDifferent;
}

int RunDuplicates(const DuplicatesRequest& request, OutputSink& out) {
  std::vector<std::unique_ptr<Catalog>> loaded;
  std::vector<NamedCatalog> catalogs;
  bool unreadable = false;
  for (const std::string& name : request.catalogs) {
    auto catalog = std::make_unique<Catalog>();
    const CatalogueLoad load = LoadCatalogue(*catalog, name);
    if (!SayHowItLoaded(load)) unreadable = true;
    if (load.failure) continue;
    catalogs.push_back({name, catalog->CatalogRoot});
    loaded.push_back(std::move(catalog));
  }
  // As --find does, the catalogues that could be read (and what a cut one holds whole) are
  // looked through; the status says that not all were.
  const DuplicatesResult result = FindDuplicates(catalogs, request.keys, out);
  if (result.write_failed) {
    Say("cannot write the duplicates: " + out.Reason());
    return kDuplicatesTrouble;
  }
  if (unreadable) return kDuplicatesTrouble;
  return result.groups > 0 ? kDuplicatesFound : kDuplicatesNone;
}

}  // namespace catprint
