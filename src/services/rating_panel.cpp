/*
 * Builds the rating card in the dialog canvas and wires its buttons to two components.
 * RatingSystem sits on the controllers object and shows or hides the panel; EmailFactory sits on
 * the panel and receives the form's field, error line and toast as references. The button lambdas
 * capture raw pointers to these components, so both must live as long as the buttons can be
 * clicked. Panel and toast are left inactive, and RatingSystem::start decides whether the panel
 * appears.
 */
#include "services/rating_panel.h"

#include "platform/app/app.h"
#include "platform/ui/builder.h"
#include "platform/mail/smtp_client.h"
#include "platform/ui/motion.h"
#include "services/email_factory.h"
#include "services/rating_system.h"

namespace zx {

using namespace ui;

RatingSystem* buildRatingPanel(GameObject* dialogs, GameObject* controllers) {
  auto* rating = controllers->addComponent<RatingSystem>();
  Image* c = dialog(dialogs, "ratingPanel", 1400, "Having fun?");
  // dialog() hands back the card's image; its parent is the whole panel, and that is the object
  // shown and hidden.
  GameObject* panel = c->gameObject().parent();
  GameObject* card = &c->gameObject();
  rating->ratingPanel = Ref<GameObject>(panel);
  for (int i = 0; i < 5; ++i) {
    Image* star = picture(card, "Star" + std::to_string(i), "glyph_star", theme::kGold);
    // Each star is 110 wide at a step of 130, which leaves gaps of 20: the first starts at x 140,
    // the last at 660 and ends at 770. The phase grows from 0 to 0.48, so the stars don't move in
    // step.
    place(&star->gameObject(), {140 + i * 130.0f, 150, 110, 110});
    star->gameObject().addComponent<Bob>()->phase = i * 0.12f;
  }
  Text* ask = label(card, "Message", "You have tried the party games and the wheel. How do you like Zarnimix?",
                    theme::kBodySize, theme::kTextMuted);
  place(&ask->gameObject(), {60, 280, 780, 130});
  Button* review = onClick(button(card, "CallReview", "Rate us", ButtonStyle::gold(), "glyph_star"),
                           [rating] { rating->CallReview(); });
  place(&review->gameObject(), {60, 440, 780, 130});
  ButtonStyle small = ButtonStyle::purple();
  small.fontSize = theme::kBodySize;
  Button* store = onClick(button(card, "RateToGooglePlay", "Store page", small, "glyph_globe"),
                          [rating] { rating->RateToGooglePlay(); });
  // This button spans x 60 to 530 and "Later" spans 550 to 840, so the pair ends flush with the
  // 780 wide review button above.
  place(&store->gameObject(), {60, 590, 470, 120});
  ButtonStyle later = ButtonStyle::grey();
  later.fontSize = theme::kBodySize;
  Button* no = onClick(button(card, "LaterButton", "Later", later), [rating] { rating->LaterButton(); });
  place(&no->gameObject(), {550, 590, 290, 120});

  // The feedback form.
  Image* line = decor(card, "Divider", theme::kCardTint);
  place(&line->gameObject(), {60, 750, 780, 6});
  Text* hint = label(card, "FeedbackHint", "Or tell us what we could do better:", theme::kSmallSize, theme::kTextMuted, true);
  place(&hint->gameObject(), {60, 775, 780, 60});
  hint->halign = HAlign::Left;
  InputField* field = inputField(card, "bodyMessage", "Your ideas, wishes, bugs…", InputField::ContentType::Standard, 1000);
  place(&field->gameObject(), {60, 845, 780, 250});
  // Text and placeholder get the same top alignment and the same insets, so typed words begin
  // where the hint stood.
  if (field->textComponent) {
    field->textComponent->wrap = true;
    field->textComponent->valign = VAlign::Top;
    stretch(&field->textComponent->gameObject(), 36, 28, 36, 28);
  }
  if (field->placeholder) {
    field->placeholder->valign = VAlign::Top;
    stretch(&field->placeholder->gameObject(), 36, 28, 36, 28);
  }
  Text* error = label(card, "FeedbackError", "", theme::kSmallSize - 4, theme::kRedDark, true);
  // The error line fits between the field, which ends at y 1095, and the send button at 1200;
  // moving one means moving the others.
  place(&error->gameObject(), {60, 1100, 780, 90});
  error->gameObject().setActive(false);
  auto* mail = panel->addComponent<EmailFactory>();
  mail->RatingPanel = Ref<GameObject>(panel);
  mail->bodyMessage = Ref<InputField>(field);
  mail->formError = Ref<Text>(error);
  Button* send = onClick(button(card, "SendEmail", "Send feedback", ButtonStyle::green(), "glyph_check"),
                         [mail] { mail->SendEmail(); });
  place(&send->gameObject(), {160, 1200, 580, 130});
  // The cross does the same as "Later": it only hides the panel and stores nothing.
  Button* close = onClick(iconButton(card, "CloseratingPanel", "glyph_close", theme::kGrey),
                          [rating] { rating->LaterButton(); });
  place(&close->gameObject(), {790, 30, 80, 80});

  // The toast of the mail's way out, outside the panel (which is closed meanwhile).
  Image* toast = image(dialogs, "MailStatus", Color(24, 10, 60, 235));
  toast->cornerRadius = 60;
  toast->shadowColor = theme::kCardShadow;
  anchorAt(&toast->gameObject(), {0.5f, 0.5f}, {860, 220});
  toast->gameObject().addComponent<Appear>();
  Text* status = label(&toast->gameObject(), "Text", "", theme::kBodySize, theme::kTextOnDark, true);
  stretch(&status->gameObject(), 40, 20, 40, 20);
  toast->gameObject().setActive(false);
  mail->statusPanel = Ref<GameObject>(&toast->gameObject());
  mail->statusText = Ref<Text>(status);
  // RatingSystem is not on this object, so hiding the panel leaves the component that shows it
  // untouched.
  panel->setActive(false);
  return rating;
}

}  // namespace zx
