/*
 * Mails the text of the feedback form and switches the panels around the send. awake() fills in
 * the relay account and addresses; SendEmail() hides the form, shows a status and hands the
 * message to the SMTP client. Success and failure both end in one callback, which either thanks
 * the player or brings the form back.
 */
#include "services/email_factory.h"

#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/mail/smtp_client.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "services/secrets.h"

namespace zx {

void EmailFactory::awake() {
  const Settings& s = app().settings();
  // Values already set on the component win; the settings only fill the empty ones.
  if (api_user.empty()) api_user = s.mailRelayUser;
  if (fromEmail.empty()) fromEmail = s.mailFrom;
  if (toEmail.empty()) toEmail = s.mailTo;
  WebKey password = mailRelayPassword(s);
  relayError_ = password.error;
  if (api_key.empty()) api_key = password.key;
  smtp_ = std::make_unique<SmtpClient>(app().mainQueue());
}

// Defined here because unique_ptr needs the complete SmtpClient type to delete it.
EmailFactory::~EmailFactory() = default;

bool EmailFactory::sending() const { return smtp_ && smtp_->busy(); }

void EmailFactory::showStatus(const std::string& text, double hideAfter) {
  if (statusText) statusText->text = text;
  show(statusPanel, true);
  // Each new status makes older hide timers stale: a timer started at generation 2 finds 3 after
  // the next status and leaves the panel alone. A hideAfter of 0 sets no timer.
  uint64_t generation = ++statusGeneration_;
  if (hideAfter > 0)
    invoke([this, generation] {
      if (generation == statusGeneration_) show(statusPanel, false);
    }, hideAfter);
}

void EmailFactory::SendEmail() {
  body = bodyMessage ? bodyMessage->text : "";
  if (body.empty() || sending()) return;
  show(RatingPanel, false);
  if (formError) formError->gameObject().setActive(false);
  const Settings& s = app().settings();
  SmtpRelay relay{s.mailRelayHost, s.mailRelayPort, api_user, api_key, s.mailCaFile, 30000};
  MailMessage m{fromEmail, toEmail, subject, body, {{"X-SMTPAPI", xsmtpapiJSON}}};
  showStatus("Sending your feedback…", 0);
  std::string setupError = relayError_;
  // The component may be gone when the result arrives, so the callback holds a Ref and tests it
  // first.
  Ref<EmailFactory> self(this);
  auto finish = [self](const MailResult& r) {
    if (!self) return;
    EmailFactory* f = self.get();
    if (r.sent) {
      logLine("Success, email sent through SMTP!");
      if (f->bodyMessage) f->bodyMessage->setTextWithoutNotify("");
      f->showStatus("Thank you! Your feedback is on its way.", 2.5);
      return;
    }
    logLine("Feedback mail not sent: " + r.error);
    show(f->statusPanel, false);
    // The panel comes back with the text kept, and says what went wrong.
    show(f->RatingPanel, true);
    if (f->formError) {
      f->formError->text = "Not sent: " + r.error + ". Your text is kept, try again.";
      f->formError->gameObject().setActive(true);
    }
  };
  // A password problem found in awake() takes the ordinary failure path, so the form returns with
  // the reason and nothing is sent.
  if (!setupError.empty()) return finish({false, setupError});
  smtp_->send(std::move(relay), std::move(m), finish);
}

}  // namespace zx
