#include "schema/CrossCast.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <new>
#include <string>
#include <vector>

namespace {

// Bases met in different orders, so that the face sits at a different offset in each class.
struct Mixin {
    virtual ~Mixin() = default;
    int mixin = 1;
};
struct Face {
    virtual ~Face() = default;
    int face = 2;
};
struct Padding {
    virtual ~Padding() = default;
    char bytes[24] = {};
};

struct FaceAfterMixin : Mixin, Face {};
struct FaceBeforeMixin : Padding, Face, Mixin {};
struct MixinAlone : Mixin {};
struct Deeper : FaceBeforeMixin {};

constexpr std::size_t SLOT_STRIDE = 256 * 16;  // addresses this far apart share an answer slot

// Room for two objects at addresses that share a slot of the per-thread answers.
struct Arena {
    alignas(64) unsigned char bytes[2 * SLOT_STRIDE];
    void* at(std::size_t index) { return bytes + index * SLOT_STRIDE; }
};

// A class built in place and seen through its mixin.
struct Kind {
    const char* name;
    std::function<Mixin*(void*)> build;
};

const std::vector<Kind>& kinds()
{
    static const std::vector<Kind> all{
        {"face after mixin", [](void* at) -> Mixin* { return new (at) FaceAfterMixin; }},
        {"face before mixin", [](void* at) -> Mixin* { return new (at) FaceBeforeMixin; }},
        {"mixin alone", [](void* at) -> Mixin* { return new (at) MixinAlone; }},
        {"deeper", [](void* at) -> Mixin* { return new (at) Deeper; }},
    };
    return all;
}

void expectAsDynamicCast(Mixin* object, const std::string& what)
{
    EXPECT_EQ(Schema::crossCast<Face>(object), dynamic_cast<Face*>(object)) << what;
    EXPECT_EQ(Schema::crossCast<const Face>(static_cast<const Mixin*>(object)), dynamic_cast<const Face*>(object))
        << what << " (const)";
}

TEST(CrossCastTest, AnswersAsDynamicCastFirstAndAgain)
{
    for (const Kind& kind : kinds()) {
        Arena arena;
        Mixin* object = kind.build(arena.at(0));
        expectAsDynamicCast(object, kind.name);
        expectAsDynamicCast(object, std::string(kind.name) + ", asked again");
        object->~Mixin();
    }
    EXPECT_EQ(Schema::crossCast<Face>(static_cast<Mixin*>(nullptr)), nullptr);
}

// An object of another class built where an earlier one lived is not given the earlier
// one's answer, in every order of the classes.
TEST(CrossCastTest, AnObjectOfAnotherClassAtTheSameAddressIsCastAnew)
{
    Arena arena;
    for (const Kind& before : kinds()) {
        for (const Kind& after : kinds()) {
            Mixin* first = before.build(arena.at(0));
            Schema::crossCast<Face>(first);
            first->~Mixin();
            Mixin* second = after.build(arena.at(0));
            expectAsDynamicCast(second, std::string(after.name) + " where " + before.name + " was");
            second->~Mixin();
        }
    }
}

// Two objects whose answers share a slot, asked about in turn, each get their own.
TEST(CrossCastTest, ObjectsSharingAnAnswerSlotEachGetTheirOwn)
{
    Arena arena;
    Mixin* withFace = kinds()[1].build(arena.at(0));
    Mixin* without = kinds()[2].build(arena.at(1));
    for (int round = 0; round < 3; ++round) {
        expectAsDynamicCast(withFace, "with a face, round " + std::to_string(round));
        expectAsDynamicCast(without, "without a face, round " + std::to_string(round));
    }
    withFace->~Mixin();
    without->~Mixin();
}

}  // namespace
