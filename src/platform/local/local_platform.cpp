/*
 * Builds the libraries over one data folder and keeps the setup, the shared return type and the
 * host context in step. The setters write to the setup first and change the copies in memory only
 * when it accepts, except that the loaded strings are dropped in any case.
 */
#include "platform/local/local_platform.h"

namespace korvan {

// Members are built in the order of their declaration, not of this list: station comes before
// setup, which needs its folder and faults, and context comes last, since it reads the setup's
// year and points to the others.
LocalPlatform::LocalPlatform(const PlatformOptions& options)
    : station{.dataFolder = std::filesystem::absolute(options.dataFolder), .durable = options.durable},
      setup(options.setupFile.empty() ? station.dataFolder / "setup.dat" : options.setupFile, station.faults),
      utility(station, setup, type_),
      flat(station, type_),
      keyword(options.systemFolder),
      update(flat, options.systemFolder),
      transfer(options.systemFolder, xml),
      context{.setup = &setup,
              .planningArgument = setup.taxYear(),
              .dataRoot = station.dataFolder,
              .programYearCode = setup.taxYear(),
              .policy = &policy,
              .systemFolder = options.systemFolder,
              .utility = &utility,
              .flat = &flat,
              .keyword = &keyword,
              .xml = &xml,
              .compression = &compression,
              .update = &update,
              .keywordExport = &keywordExport,
              .transfer = &transfer,
              .review = &review} {
    type_ = setup.returnType();
    policy.ReplaceFeatureBits(0, cKorvanPolicy::kFeatureNoDoubleEntry);
    policy.SetUserPermission(true);
}

bool LocalPlatform::SetReturnType(ReturnType type) {
    if (!setup.SetReturnType(type))
        return false;
    type_ = type;
    return true;
}

bool LocalPlatform::SetTaxYear(int year) {
    if (!setup.SetTaxYear(year))
        return false;
    context.planningArgument = year;
    context.programYearCode = year;
    return true;
}

bool LocalPlatform::SetLanguage(Language language) {
    // LoadString loads the table again on its next call, in whatever language the setup then
    // holds.
    strings_.reset();
    return setup.SetLanguage(language);
}

std::optional<std::string> LocalPlatform::LoadString(int id) const {
    if (!strings_)
        strings_.emplace(context.systemFolder, setup.language());
    return strings_->Find(id);
}

}  // namespace korvan
