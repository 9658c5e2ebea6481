#pragma once
// The feedback form on the rating panel: the text the player typed is mailed to the maker through the
// SMTP relay of the settings (STARTTLS, a verified certificate, the relay user with the password from a
// file or the environment), with the "X-SMTPAPI" header carrying the relay's category.
//
// While the relay answers, the screen says so and the form waits; on success the player is thanked;
// on failure the player is told why in plain words and the panel comes back with the text still in
// the form, to try again.
#include <memory>
#include <string>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

namespace ui {
class InputField;
class Text;
}
class SmtpClient;

class EmailFactory : public Component {
 public:
  Ref<GameObject> RatingPanel;
  Ref<ui::InputField> bodyMessage;
  std::string api_user, api_key;  // the relay's user and password (from the settings and a secret)
  std::string fromEmail, toEmail;
  std::string subject = "Feedback - Brivanta Game";
  std::string body;
  std::string xsmtpapiJSON = "{\"category\": \"game_email\"}";
  // The status toast (sending, sent, failed) and the form's error line.
  Ref<GameObject> statusPanel;
  Ref<ui::Text> statusText, formError;

  void SendEmail();
  bool sending() const;

  void awake() override;
  ~EmailFactory() override;

 private:
  void showStatus(const std::string& text, double hideAfter);
  std::unique_ptr<SmtpClient> smtp_;
  std::string relayError_;
  uint64_t statusGeneration_ = 0;
};

}  // namespace zx
