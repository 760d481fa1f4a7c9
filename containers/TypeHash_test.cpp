/*
 * Checks the hash against known FNV-1a values, the fallback to the compiler's spelling, and the
 * exception for two names with one hash.
 */
#include "containers/TypeHash.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Battle::Data {
struct NamedRecord {};
struct UnnamedRecord {};
}  // namespace Battle::Data
// The macro specializes a template of another namespace, so it stands at global scope, ahead of
// the first use of the type's hash.
QK_TYPE_NAME(Battle::Data::NamedRecord, "Battle.Data.NamedRecord");

namespace Qk {
namespace {

TEST(TypeHash, IsFnv1aOfTheRegisteredName) {
    // With no byte to fold in, the start value comes back unchanged.
    EXPECT_EQ(Fnv1a32(""), 2166136261u);
    EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(TypeHash::Of<Battle::Data::NamedRecord>(),
              int32_t(Fnv1a32("Battle.Data.NamedRecord")));
    EXPECT_EQ(TypeHash::NameOf(TypeHash::Of<Battle::Data::NamedRecord>()),
              "Battle.Data.NamedRecord");
}

TEST(TypeHash, UnnamedTypesUseTheCompilersSpelling) {
    EXPECT_EQ(TypeName<Battle::Data::UnnamedRecord>::value, "Battle::Data::UnnamedRecord");
    EXPECT_EQ(TypeName<int>::value, "int");
    EXPECT_NE(TypeHash::Of<Battle::Data::UnnamedRecord>(),
              TypeHash::Of<Battle::Data::NamedRecord>());
}

TEST(TypeHash, CollisionBetweenTwoNamesThrows) {
    // "costarring" and "liquid" share one FNV-1a hash.
    ASSERT_EQ(Fnv1a32("costarring"), Fnv1a32("liquid"));
    int32_t first = TypeHash::Register("costarring");
    EXPECT_EQ(TypeHash::Register("costarring"), first);  // the same name again is fine
    try {
        TypeHash::Register("liquid");
        FAIL() << "no collision reported";
    } catch (const std::logic_error& e) {
        // The recorded name comes first and the refused one second, so the order of the two
        // registrations matters here.
        EXPECT_STREQ(e.what(), "Type hash collision: costarring and liquid");
    }
}

}  // namespace
}  // namespace Qk
