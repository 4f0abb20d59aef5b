/*
 * Puts together a platform, a host and a clock for one test, in an order that the member
 * declarations fix: the temporary folder first, then the platform that stores in it, then the host
 * that reads its strings. The constructor body then links the host to the platform's context and
 * fills in the user, the return's type, year and language, and the firm. A colleague is a second
 * such office over the first one's data folder.
 */
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

// The checks complain of a firm that has not said who it is.
void DescribeFirm(SetupRecord& setup) {
    setup.WriteText(2302, 41, "Lakeview Tax Services");
    setup.WriteText(2343, 41, "12 Main Street");
    setup.WriteText(2384, 41, "Ottawa");
    setup.WriteChar(2425, '2');
    setup.WriteText(2426, 8, "K1A 0B1");
    setup.WriteText(2434, 20, "(613) 555-0100");
}

}  // namespace

// The setup file goes into this office's own temporary folder even when the data folder is shared,
// so two workstations keep separate setups.
TestOffice::TestOffice(const OfficeOptions& options)
    : platform({.dataFolder = options.sharedFolder.empty() ? temporary_.path() : options.sharedFolder,
                .systemFolder = options.systemFolder,
                .setupFile = temporary_.path() / "setup.dat",
                .durable = options.durable}),
      host([this](int id) { return platform.LoadString(id); }) {
    context.application = &host;
    platform.station.user = options.user;
    platform.station.machine = "desk";
    platform.SetReturnType(options.type);
    platform.SetTaxYear(options.year);
    platform.SetLanguage(options.language);
    if (options.programVersion != 0)
        setup.SetProgramVersion(options.programVersion);
    DescribeFirm(setup);
    // For tax year 2025 the clock stands at 10:30 on 15 March 2026.
    clock.Set({.year = options.year + 1, .month = 3, .day = 15, .hour = 10, .minute = 30});
}

// Type, year and language are handed over because the setup file is not shared; the program
// version and `durable` take their defaults. The data folder goes when the office that made it is
// destroyed, so that office must outlive its colleagues.
std::unique_ptr<TestOffice> TestOffice::Colleague() const {
    return std::make_unique<TestOffice>(OfficeOptions{.type = platform.returnType(),
                                                      .year = setup.taxYear(),
                                                      .language = setup.language(),
                                                      .systemFolder = context.systemFolder,
                                                      .sharedFolder = folder(),
                                                      .user = "Sam"});
}

void TestOffice::SetDoubleEntry(bool on) {
    // The bit means "no double entry", so turning the policy on clears it and turning it off sets
    // it. The other feature bits are read first and written back unchanged.
    const std::uint32_t others = policy.RetrieveFeatureBits(0) & ~cKorvanPolicy::kFeatureNoDoubleEntry;
    policy.ReplaceFeatureBits(0, on ? others : others | cKorvanPolicy::kFeatureNoDoubleEntry);
}

}  // namespace korvan::test
