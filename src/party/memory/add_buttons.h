#pragma once
// The memory board: when it is created it makes the thirty card buttons from the card template, named
// "0" to "29" in creation order and placed under the board's container, whose grid lays them out.
#include <functional>

#include "platform/core/object.h"
#include "platform/core/ref.h"

namespace zx {

class AddButtons : public Component {
 public:
  static constexpr int kButtons = 30;

  // The card button template: builds one card button under the given parent and returns its object.
  std::function<GameObject*(GameObject* parent)> btn;
  Ref<GameObject> memoryField;  // the board's container

  void awake() override;
};

}  // namespace zx
