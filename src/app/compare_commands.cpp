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
  bool unreadable = false;
  for (auto [catalog, name] : {std::pair{&old_catalog, &request.old_catalog},
                               std::pair{&new_catalog, &request.new_catalog}}) {
    if (const auto failure = LoadCatalogue(*catalog, *name)) {
      Say(*failure);
      unreadable = true;
    }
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
  return result.differences == 0 ? kDiffSame : kDiffDifferent;
}

int RunDuplicates(const DuplicatesRequest& request, OutputSink& out) {
  std::vector<std::unique_ptr<Catalog>> loaded;
  std::vector<NamedCatalog> catalogs;
  bool unreadable = false;
  for (const std::string& name : request.catalogs) {
    auto catalog = std::make_unique<Catalog>();
    if (const auto failure = LoadCatalogue(*catalog, name)) {
      Say(*failure);
      unreadable = true;
      continue;
    }
    catalogs.push_back({name, catalog->CatalogRoot});
    loaded.push_back(std::move(catalog));
  }
  if (unreadable) return kDuplicatesTrouble;
  const DuplicatesResult result = FindDuplicates(catalogs, request.keys, out);
  if (result.write_failed) {
    Say("cannot write the duplicates: " + out.Reason());
    return kDuplicatesTrouble;
  }
  return result.groups > 0 ? kDuplicatesFound : kDuplicatesNone;
}

}  // namespace catprint
