#include "app/load_catalogue.h"

#include "app/command_messages.h"

#include "platform/io_result.h"
#include "platform/text_file.h"
#include "text/messages.h"

namespace catprint {

CatalogueLoad LoadCatalogue(Catalog& catalog, std::string name) {
  CatalogReports silent;
  NewCatalog(catalog, silent);
  platform::TextReader file;
  if (!file.Open(name)) {
    return {.failure = "cannot read the catalogue " + name + ": " +
                       std::string(IOErrorMessage(platform::TakeIoResult()))};
  }
  const ReadOutcome outcome = ReadCatalog(catalog.CatalogRoot, file, silent);
  file.Close();
  platform::TakeIoResult();
  if (outcome.OutOfMemory) return {.failure = "NOT ENOUGH MEMORY TO READ THIS CATALOG " + name};
  if (outcome.ReadError) {
    return {.failure = "the catalogue " + name + " is damaged: it cannot be read"};
  }
  if (outcome.CutShort) {
    return {.cut_short = "the catalogue " + name +
                         " is cut short: only the entries it holds whole are read"};
  }
  return {};
}

bool SayHowItLoaded(const CatalogueLoad& load) {
  if (load.failure) Say(*load.failure);
  if (load.cut_short) Say(*load.cut_short);
  return !load.failure && !load.cut_short;
}

}  // namespace catprint
