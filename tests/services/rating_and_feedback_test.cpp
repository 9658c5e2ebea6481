// The rating prompt's once-only rule and the feedback mail, sent to a local SMTP relay that the test
// starts (STARTTLS with a test certificate, a user and password): delivered with its header, or refused
// for a wrong password or an untrusted certificate with the text kept for another try.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/mail/smtp_client.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/input_field.h"
#include "services/rating_system.h"
#include "support/harness.h"
#include "support/smtp_server.h"

namespace zx {
namespace {

// Checks the pure decision function without starting the app. The labels tie the positions to
// their activities: index 2 of played is the wheel and index 4 is bingo, so reordering the stored
// flags would make these rows name the wrong thing.
TEST(RatingRules, ThePanelWaitsForAllFiveAndShowsOnce) {
  struct Case {
    const char* why;
    int played[5];
    int shown;
    bool due;
  };
  // One missing activity is enough to hold the panel back, and a shown count of 1 does so even
  // when all five flags are 1.
  const Case cases[] = {
      {"all five tried", {1, 1, 1, 1, 1}, 0, true},
      {"the wheel not yet", {1, 1, 0, 1, 1}, 0, false},
      {"bingo not yet", {1, 1, 1, 1, 0}, 0, false},
      {"shown once already", {1, 1, 1, 1, 1}, 1, false},
  };
  for (auto& c : cases) EXPECT_EQ(ratingPanelDue(c.played, c.shown), c.due) << c.why;
}

// Composes mails without a relay. The date and the message id are passed in, so the resulting text
// is the same on every run and can be searched for exact lines.
TEST(FeedbackMail, TheMessageCarriesItsHeaderAndNothingBreaksItApart) {
  MailMessage m{"app@zarnimix.test", "maker@zarnimix.test", "Feedback - Brivanta Game", "Great game!\nMore levels?",
                {{"X-SMTPAPI", "{\"category\": \"game_email\"}"}}};
  ComposedMail c = composeMail(m, "Thu, 24 Dec 2026 10:00:00 +0000", "id1");
  ASSERT_EQ(c.error, "");
  EXPECT_NE(c.text.find("\r\nX-SMTPAPI: {\"category\": \"game_email\"}\r\n"), std::string::npos);
  EXPECT_NE(c.text.find("Subject: Feedback - Brivanta Game\r\n"), std::string::npos);
  // The blank line ends the header. The bare \n inside the body has become \r\n, as SMTP needs,
  // and the last line gets an ending of its own although the input had none.
  EXPECT_NE(c.text.find("\r\n\r\nGreat game!\r\nMore levels?\r\n"), std::string::npos);
  // A subject outside ASCII has to travel as an encoded word. The 12 UTF-8 bytes of this one (ü
  // takes two) give exactly 16 base64 characters, so no padding stands before the closing ?=.
  MailMessage umlaut = m;
  umlaut.subject = "Rückmeldung";
  EXPECT_NE(composeMail(umlaut, "d", "i").text.find("Subject: =?UTF-8?B?UsO8Y2ttZWxkdW5n?="), std::string::npos);
  struct Bad {
    const char* why;
    MailMessage m;
  };
  // A line break in an address or a subject would end its SMTP command or header line and start
  // another one. Such input has to come back with an error set, as does an address without an @.
  const Bad bad[] = {
      {"a second recipient smuggled in", {"app@z.test", "maker@z.test>\r\nRCPT TO:<x@y.test", "s", "b", {}}},
      {"a header in the subject", {"app@z.test", "maker@z.test", "Hi\r\nBcc: x@y.test", "b", {}}},
      {"not an address", {"app", "maker@z.test", "s", "b", {}}},
  };
  for (auto& b : bad) EXPECT_NE(composeMail(b.m, "d", "i").error, "") << b.why;
}

// The relay and the folder live as long as one test, so several harnesses opened in it talk to the
// same relay, and its received mails and failed logins add up over them.
struct Feedback : ::testing::Test {
  test::SmtpServer relay{"zarnimix-app", "right-password"};
  test::TempDir dir;
  // Writes the password file and then starts an app on this relay. trustRelay decides whether the
  // app is given the relay's certificate file as its CA, and internet sets what the app believes
  // about its connection at the start.
  std::unique_ptr<test::Harness> open(const std::string& password, bool trustRelay = true, bool internet = true) {
    std::string file = dir.path() + "/password";
    // The temporary stream closes at the end of this statement, so the password is on disk before
    // the harness starts. The line end is not part of the password: the login with the right one
    // succeeds.
    std::ofstream(file) << password << "\n";
    test::HarnessOptions o;
    o.dataDir = dir.path() + "/data";
    o.internet = internet;
    uint16_t port = relay.port();
    std::string ca = trustRelay ? relay.certificateFile() : "";
    // Captures by copy, because file, port and ca are locals of open and are gone once the harness
    // has been returned.
    o.settings = [=](Settings& s) {
      s.mailRelayHost = "127.0.0.1";
      s.mailRelayPort = port;
      s.mailRelayUser = "zarnimix-app";
      s.mailPassword.file = file;
      s.mailCaFile = ca;
      s.mailFrom = "app@zarnimix.test";
      s.mailTo = "maker@zarnimix.test";
    };
    auto h = std::make_unique<test::Harness>(o);
    h->closeRatePanel();
    return h;
  }
  // Plays the five things the prompt waits for (their scenes store these), then starts the menu again.
  void playEverything(test::Harness& h) {
    // Writes the stored flags directly instead of playing. The menu must be loaded afterwards,
    // since the decision about the panel is made when it starts, and the short advance lets that
    // start run.
    for (const char* key : RatingSystem::kPlayedKeys) h.app().prefs().setInt(key, 1);
    h.app().scenes().load("MainMenu 1");
    h.advance(0.05);
  }
};

// Walks one installation through its states in order: nothing played, all played but offline,
// online, shown, dismissed. Later steps rely on the flags stored by earlier ones.
TEST_F(Feedback, ThePanelShowsOnceAfterEverythingWasTriedAndOnlyOnline) {
  auto h = open("right-password", true, false);
  EXPECT_FALSE(h->active("ratingPanel"));
  playEverything(*h);
  EXPECT_FALSE(h->active("ratingPanel")) << "offline: not at this start";
  // An offline start must not use up the single showing. Were the key set here, the panel could
  // not appear once the connection is back.
  EXPECT_EQ(h->app().prefs().getInt(RatingSystem::kShownKey), 0);
  h->app().setInternetReachable(true);
  h->app().scenes().load("MainMenu 1");
  h->advance(0.05);
  ASSERT_TRUE(h->active("ratingPanel"));
  EXPECT_EQ(h->app().prefs().getInt(RatingSystem::kShownKey), 1) << "stored the moment it shows";
  h->tap("SendEmail");  // an empty form: nothing happens
  EXPECT_TRUE(h->active("ratingPanel"));
  h->tap("CallReview");
  h->advance(1.1);
  EXPECT_TRUE(h->logged("open link: market://details?id=de.tovar.zarnimix")) << "the review opens the store page";
  h->tap("LaterButton");
  EXPECT_FALSE(h->active("ratingPanel"));
  // All five flags are still set and the app is online, so the stored shown key is what keeps the
  // panel away on this load.
  h->app().scenes().load("MainMenu 1");
  h->advance(0.05);
  EXPECT_FALSE(h->active("ratingPanel")) << "never again";
}

// Follows one mail from the form to the relay. The panel closes and the status text appears
// directly on the tap, while success is known only after the app has run on, hence the wait before
// the relay's mails are read.
TEST_F(Feedback, TheMailReachesTheRelayOverTlsWithItsHeader) {
  ASSERT_TRUE(relay.running());
  auto h = open("right-password");
  playEverything(*h);
  ASSERT_TRUE(h->active("ratingPanel"));
  h->ok({{"cmd", "type"}, {"target", "bodyMessage"}, {"text", "Please add more quiz questions!"}});
  h->tap("SendEmail");
  EXPECT_FALSE(h->active("ratingPanel"));
  EXPECT_EQ(h->text("MailStatus"), "Sending your feedback…");
  ASSERT_TRUE(h->advanceUntil([&] { return h->logged("Success, email sent through SMTP!"); }));
  EXPECT_EQ(h->text("MailStatus"), "Thank you! Your feedback is on its way.");
  auto mails = relay.received();
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_TRUE(mails[0].tls);
  EXPECT_EQ(mails[0].user, "zarnimix-app");
  EXPECT_EQ(mails[0].from, "app@zarnimix.test");
  EXPECT_EQ(mails[0].to, "maker@zarnimix.test");
  EXPECT_NE(mails[0].data.find("Subject: Feedback - Brivanta Game\r\n"), std::string::npos);
  EXPECT_NE(mails[0].data.find("X-SMTPAPI: {\"category\": \"game_email\"}\r\n"), std::string::npos);
  EXPECT_NE(mails[0].data.find("Please add more quiz questions!"), std::string::npos);
  // Reads the log from its beginning, so a password written during the start or the login would be
  // found as well.
  for (auto& line : h->app().debugLog().since(0)) EXPECT_EQ(line.text.find("right-password"), std::string::npos);
}

// Both rounds use the one relay of the fixture, which lets the counts after the loop tell how far
// each attempt got.
TEST_F(Feedback, AFailedSendSaysWhyAndKeepsTheText) {
  ASSERT_TRUE(relay.running());
  struct Case {
    const char* why;
    std::string password;
    bool trust;
    const char* says;
  };
  const Case cases[] = {
      {"a wrong password", "wrong-password", true, "refused the user name or password"},
      {"a relay whose certificate is not trusted", "right-password", false, "certificate could not be verified"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.why);
    // The previous round stored that the panel was shown, and with that data it would not come up
    // again. The harness of that round is already destroyed here, and the password file lies
    // outside this folder and is rewritten by open.
    std::filesystem::remove_all(dir.path() + "/data");
    auto h = open(c.password, c.trust);
    playEverything(*h);
    ASSERT_TRUE(h->active("ratingPanel"));
    h->ok({{"cmd", "type"}, {"target", "bodyMessage"}, {"text", "Keep this text"}});
    h->tap("SendEmail");
    // The tap hides the panel while the mail is being sent, so seeing it active again means the
    // attempt has ended in failure.
    ASSERT_TRUE(h->advanceUntil([&] { return h->active("ratingPanel"); })) << "the panel comes back";
    EXPECT_NE(h->text("FeedbackError").find(c.says), std::string::npos) << h->text("FeedbackError");
    EXPECT_EQ(h->get("bodyMessage").value("text", ""), "Keep this text");
    EXPECT_FALSE(h->active("MailStatus"));
    EXPECT_FALSE(h->logged("Success, email sent through SMTP!"));
    for (auto& line : h->app().debugLog().since(0)) EXPECT_EQ(line.text.find(c.password), std::string::npos);
  }
  EXPECT_TRUE(relay.received().empty());
  // One and not two: the wrong password reached the login and was refused there, whereas the
  // untrusted certificate ended the connection before any user name or password was sent.
  EXPECT_EQ(relay.failedLogins(), 1);
}

}  // namespace
}  // namespace zx
