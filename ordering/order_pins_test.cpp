#include "ordering/order_pins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ordering/ordering_test_support.h"

namespace {

TEST(OrderPins, SortsThenChainsInByteOrder) {
  PinTable pins = MakeTable({{"n", "N1"}, {"x", "*10"}, {"y", "*9"}, {"m", "N0"}});
  ColumnTextIds ids = SubnetIds(pins);
  const OrderedTable table = OrderPins(std::move(pins), std::move(ids));
  // The sort puts *9 before *10; the chains start in byte order, with *10.
  EXPECT_EQ(Labels(table), (std::vector<std::string>{"x", "y", "m", "n"}));
  ExpectRanksFindTheNets(table);

  EXPECT_EQ(PlaceCount(OrderPins(PinTable{}, ColumnTextIds{})), 0u);
}

}  // namespace
