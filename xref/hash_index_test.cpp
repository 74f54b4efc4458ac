/*
 * Runs HashIndex beside a std::map on one seeded random sequence and compares them after every
 * insert, then checks that SeededHash tells a fixed set of texts, and neighbouring seeds, apart.
 */
#include "xref/hash_index.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace {

// Across its growth, the index answers as a map of first entries, for
// hashes that share their low bits or their high bits, and for hashes it
// never held.
TEST(HashIndexTest, AnswersAsAMapOfFirstEntries) {
  std::mt19937_64 random(3);
  const auto crowded = [](std::uint64_t n) { return n << 40; };  // low bits alike
  const auto spread = [](std::uint64_t n) { return n * 0x9E3779B97F4A7C15u; };
  // n stays below 4000, so the top bits are the same for every n: all hashes share one filter bit,
  // and Find must probe the slots to refuse one.
  const auto top_alike = [](std::uint64_t n) { return n | (std::uint64_t{7} << 61); };
  for (std::uint64_t (*shape)(std::uint64_t) : {+crowded, +spread, +top_alike}) {
    HashIndex index;
    std::map<std::uint64_t, std::uint32_t> first;
    for (std::uint32_t i = 0; i < 3000; ++i) {
      const std::uint64_t hash = shape(random() % 2000);
      ASSERT_EQ(index.Insert(hash, i), first.emplace(hash, i).first->second);
      ASSERT_EQ(index.size(), first.size());
      // Twice the range of the inserts: about half of these hashes can never have been entered.
      const std::uint64_t other = shape(random() % 4000);
      const auto it = first.find(other);
      ASSERT_EQ(index.Find(other), it == first.end() ? HashIndex::kNone : it->second);
    }
  }
  // A new index has neither slots nor filter words, so Find must return on the zero count before
  // reading them.
  EXPECT_EQ(HashIndex().Find(0), HashIndex::kNone);
}

TEST(SeededHashTest, DiffersWithTheSeedAndEveryByte) {
  // Eight bytes fill one word and a ninth goes to the padded tail. The zero bytes pad to the same
  // tail as the empty text, so only the size mixed in separates them.
  const std::string texts[] = {"",
                               "a",
                               "b",
                               "ab",
                               "ba",
                               "12345678",
                               "12345679",
                               "123456789",
                               std::string(1, '\0'),
                               std::string(2, '\0')};
  for (std::uint64_t seed : {0u, 1u}) {
    for (const std::string& a : texts) {
      EXPECT_NE(SeededHash(a, seed), SeededHash(a, seed + 1)) << a;
      for (const std::string& b : texts) {
        if (a != b) {
          EXPECT_NE(SeededHash(a, seed), SeededHash(b, seed)) << a << " " << b;
        }
      }
    }
  }
}

}  // namespace
