#include "app/find_command.h"

#include "app/command_messages.h"
#include "app/load_catalogue.h"
#include "catalog/catalog.h"
#include "export/search.h"

namespace catprint {

int RunFind(const FindRequest& request, OutputSink& out) {
  const bool several = request.catalogs.size() > 1;
  bool unreadable = false;
  std::uint64_t matches = 0;
  Catalog catalog;  // one at a time: each load releases the one before
  for (const std::string& name : request.catalogs) {
    const CatalogueLoad load = LoadCatalogue(catalog, name);
    // What a cut catalogue holds whole is searched; the status says it was not all.
    if (!SayHowItLoaded(load)) unreadable = true;
    if (load.failure) continue;
    const FindResult result = FindEntries(*catalog.CatalogRoot, request.query,
                                          several ? CatalogueLinePrefix(name) : std::string(), out);
    if (result.write_failed) {
      Say("cannot write the matches: " + out.Reason());
      return kFindFailed;
    }
    matches += result.matches;
  }
  if (unreadable) return kFindFailed;
  return matches > 0 ? kFindMatched : kFindNothing;
}

}  // namespace catprint
