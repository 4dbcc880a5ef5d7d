#include "app/load_catalogue.h"

#include "catalog/catalog.h"
#include "platform/io_result.h"
#include "platform/text_file.h"
#include "ui/messages.h"

namespace catprint {

std::optional<std::string> LoadCatalogue(std::string name) {
  ReadError = false;
  OutOfMemory = false;
  NewCatalog();
  platform::TextReader file;
  if (!file.Open(name)) {
    return "cannot read the catalogue " + name + ": " +
           std::string(IOErrorMessage(platform::TakeIoResult()));
  }
  ReadCatalog(CatalogRoot, file);
  file.Close();
  platform::TakeIoResult();
  if (OutOfMemory) return "NOT ENOUGH MEMORY TO READ THIS CATALOG " + name;
  if (ReadError) return "the catalogue " + name + " is damaged: it cannot be read";
  return std::nullopt;
}

}  // namespace catprint
