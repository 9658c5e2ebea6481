#include <gtest/gtest.h>
#include "platform/ads/ad_network.h"
#include "platform/ads/ads.h"
#include "support/harness.h"
namespace zx { namespace {
TEST(ZZScratch, Wheel) {
  test::Harness h;
  h.closeRatePanel();
  h.tap("OpenspinnerObj");
  h.advance(0.5);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/wheel0.png"}});
  h.tap("TurnButton");
  h.advance(1.5);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/wheel1.png"}});
  h.advance(2.6);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/wheel2.png"}});
  h.advance(0.25);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/wheel3.png"}});
  h.advance(1);
  h.ok({{"cmd","screenshot"},{"path","/tmp/zxs/wheel4.png"}});
}
}}
