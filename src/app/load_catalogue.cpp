#include "app/load_catalogue.h"

#include "platform/io_result.h"
#include "platform/text_file.h"
#include "text/messages.h"

namespace catprint {

std::optional<std::string> LoadCatalogue(Catalog& catalog, std::string name) {
  CatalogReports silent;
  NewCatalog(catalog, silent);
  platform::TextReader file;
  if (!file.Open(name)) {
    return "cannot read the catalogue " + name + ": " +
           std::string(IOErrorMessage(platform::TakeIoResult()));
  }
  const ReadOutcome outcome = ReadCatalog(catalog.CatalogRoot, file, silent);
  file.Close();
  platform::TakeIoResult();
  if (outcome.OutOfMemory) return "NOT ENOUGH MEMORY TO READ THIS CATALOG " + name;
  if (outcome.ReadError) return "the catalogue " + name + " is damaged: it cannot be read";
  return std::nullopt;
}

}  // namespace catprint
