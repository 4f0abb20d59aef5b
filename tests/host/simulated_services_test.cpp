/*
 * Sends requests to SimulatedServices and follows one ticket from the request that creates it,
 * through the sign-in address, to the token that leads back to the request's text.
 */
#include <gmock/gmock.h>

#include "host/simulated_services.h"
#include "support/platform/test_office.h"

namespace korvan::test {
namespace {

using testing::StartsWith;

TEST(SimulatedServices, ASignInTokenLeadsBackToWhatItsTicketNamed) {
    TestOffice office;
    SimulatedServices services(office.platform);
    EXPECT_EQ(office.context.services, &services);

    CraWebServiceRequest ticket{"015J", "KEY", "<Sin>146454286</Sin>", CraWebServiceRequest::kTicketSize};
    ASSERT_EQ(services.SendCraRequest(WM_KWED_CRADATATICKET, ticket), 0);
    // The ticket that the first request put in its output is the input of this one.
    CraWebServiceRequest address{"015J", "KEY", ticket.output, CraWebServiceRequest::kUrlSize};
    ASSERT_EQ(services.SendCraRequest(WM_KWED_CRADATAURL, address), 0);
    EXPECT_THAT(address.output, StartsWith("https://"));
    EXPECT_THAT(address.output, testing::EndsWith("ticket=" + ticket.output));

    // A token is the ticket, a dot and a further part. An unknown ticket, or the ticket alone
    // without that part, gives no subject.
    EXPECT_EQ(services.SubjectOfToken(ticket.output + ".5f3a"), "<Sin>146454286</Sin>");
    EXPECT_EQ(services.SubjectOfToken("forged.5f3a"), std::nullopt);
    EXPECT_EQ(services.SubjectOfToken(ticket.output), std::nullopt);
}

TEST(SimulatedServices, ARequestWithoutAKeyGetsNoTicket) {
    TestOffice office;
    SimulatedServices services(office.platform);
    CraWebServiceRequest ticket{"015J", "", "<Sin>146454286</Sin>", CraWebServiceRequest::kTicketSize};
    EXPECT_NE(services.SendCraRequest(WM_KWED_CRANOATICKET, ticket), 0);
    EXPECT_EQ(ticket.output, "");
}

}  // namespace
}  // namespace korvan::test
