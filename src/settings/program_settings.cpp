#include "settings/program_settings.h"

#include "platform/state_reset.h"

namespace catprint {

SettingsRecord Settings = DefaultSettings();
SettingsRecord MaskSettings = DefaultSettings();

namespace {
const bool registered = platform::RegisterStateReset([] {
  Settings = DefaultSettings();
  MaskSettings = DefaultSettings();
});
}  // namespace

}  // namespace catprint
