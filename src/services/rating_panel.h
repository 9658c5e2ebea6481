#pragma once
// The rating panel's content ("ratingPanel"): stars and the invitation, the review, store-page and
// later buttons, and the feedback form with its send button; plus the toast that tells how sending
// goes. Built into a scene's dialog canvas; the RatingSystem goes on `controllers`.
namespace zx {

class GameObject;
class RatingSystem;

RatingSystem* buildRatingPanel(GameObject* dialogs, GameObject* controllers);

}  // namespace zx
