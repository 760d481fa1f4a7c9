/*
 * Spells out the path tree in types: each struct is a path itself, through its base, and holds its
 * children as fields. A constructor first builds its own path in the base and then passes itself
 * to the children, which append their names to it. Field order is therefore also the order in
 * which paths are listed. Count calls on a constant go to the client's tree, with an optional
 * suffix for entries known only at run time.
 */
#pragma once
// The lobby's fixed red-point paths as a tree of constants: RedPointPathDefine::HomeMain() and
// its fields (HomeMain().Mail.NoticeTab, HomeMain().Book.CardTab.CardListFunction, ...). Each
// constant holds its path text and forwards its count operations to the red-point tree. Spellings
// such as "FuncitionTabLvUp" are the tree's own and are kept.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace RedPoint {

namespace Hidden {

// One path text with count operations on it. The object holds no node, so it stays usable when the
// tree is reset: each call looks the path up again.
class RedPointPath {
  public:
    // Copies the parent's text and keeps no reference to it; the parent's base must already be
    // built, which holds when a struct passes itself to its fields.
    RedPointPath(const RedPointPath& parent, std::string_view name);
    explicit RedPointPath(std::string path);
    // Not copyable, so constants are handed around by reference.
    RedPointPath(const RedPointPath&) = delete;
    RedPointPath& operator=(const RedPointPath&) = delete;

    void UpdateCount(int32_t count) const;
    // Writes a sibling of this path, not a child: suffix "12" on CardListFunction addresses
    // CardListFunction_12 under CardTab.
    void UpdateCount(std::string_view suffix, int32_t count) const;
    // Clears the node of this path and what lies below it. Suffixed entries are siblings and keep
    // their counts.
    void ClearCount() const;
    void ClearCount(std::string_view suffix) const;

    const std::string& ToString() const { return mPath; }
    // Lets a constant stand where a std::string is expected. A std::string_view parameter needs
    // ToString(), as C++ does not chain two user-defined conversions.
    operator const std::string&() const { return mPath; }

  private:
    const std::string mPath;
};

// A tab whose one child is named GuideTask.
struct GuideTaskTabPath : RedPointPath {
    // Takes its name as a parameter because several tabs share this shape: with "GuideTaskTab3"
    // under Task, the child becomes HomeMain/Task/GuideTaskTab3/GuideTask.
    GuideTaskTabPath(const RedPointPath& parent, std::string_view name)
        : RedPointPath(parent, name), GuideTask(*this, "GuideTask") {}
    RedPointPath GuideTask;
};

// A cover tab whose one child is named CoverListNew.
struct CoverEditTabPath : RedPointPath {
    // Named by the caller for the same reason; the cover tabs differ only in their own name.
    CoverEditTabPath(const RedPointPath& parent, std::string_view name)
        : RedPointPath(parent, name), CoverListNew(*this, "CoverListNew") {}
    RedPointPath CoverListNew;
};

}  // namespace Hidden

// The root of the fixed paths. Nested structs that occur in one place carry their name in their
// constructor; the shapes used more than once come from Hidden.
struct HomeMainPath : Hidden::RedPointPath {
    using RedPointPath = Hidden::RedPointPath;

    // Two tabs with one leaf each. Counts belong on NoticeInfo and MailInfo, from where they add
    // up in the tabs and in Mail.
    struct MailPath : RedPointPath {
        struct NoticeTabPath : RedPointPath {
            explicit NoticeTabPath(const RedPointPath& p)
                : RedPointPath(p, "NoticeTab"), NoticeInfo(*this, "NoticeInfo") {}
            RedPointPath NoticeInfo;
        };
        struct MailTabPath : RedPointPath {
            explicit MailTabPath(const RedPointPath& p)
                : RedPointPath(p, "MailTab"), MailInfo(*this, "MailInfo") {}
            RedPointPath MailInfo;
        };
        explicit MailPath(const RedPointPath& p)
            : RedPointPath(p, "Mail"), NoticeTab(*this), MailTab(*this) {}
        NoticeTabPath NoticeTab;
        MailTabPath MailTab;
    };

    // Mixes plain leaves with tabs that have one child, so DailyTask and WeekTask take counts
    // themselves while the tabs get theirs from below.
    struct TaskPath : RedPointPath {
        struct BattlePassTaskTabPath : RedPointPath {
            explicit BattlePassTaskTabPath(const RedPointPath& p)
                : RedPointPath(p, "BattlePassTaskTab"), BattlePassTask(*this, "BattlePassTask") {}
            RedPointPath BattlePassTask;
        };
        explicit TaskPath(const RedPointPath& p)
            : RedPointPath(p, "Task"),
              GuideTaskTab1(*this, "GuideTaskTab1"),
              DailyTask(*this, "DailyTask"),
              WeekTask(*this, "WeekTask"),
              BattlePassTaskTab(*this),
              GuideTaskTab2(*this, "GuideTaskTab2"),
              GuideTaskTab3(*this, "GuideTaskTab3"),
              GuideTaskTab4(*this, "GuideTaskTab4") {}
        // Fields are built in declaration order, whatever the initializer list says, so moving one
        // here also moves its place in GetRedPointPaths.
        Hidden::GuideTaskTabPath GuideTaskTab1;
        RedPointPath DailyTask;
        RedPointPath WeekTask;
        BattlePassTaskTabPath BattlePassTaskTab;
        Hidden::GuideTaskTabPath GuideTaskTab2;
        Hidden::GuideTaskTabPath GuideTaskTab3;
        Hidden::GuideTaskTabPath GuideTaskTab4;
    };

    // Both children are leaves. Entries for single goods use a suffix on GoodsFree, for example
    // GoodsFree_7, and count towards Shop directly.
    struct ShopPath : RedPointPath {
        explicit ShopPath(const RedPointPath& p)
            : RedPointPath(p, "Shop"),
              ShopListNew(*this, "ShopListNew"),
              GoodsFree(*this, "GoodsFree") {}
        RedPointPath ShopListNew;
        RedPointPath GoodsFree;
    };

    // The deepest branch along with the covers: FuncitionTabLvUp sits six levels down, at
    // HomeMain/Book/CardTab/CardListFunction/CardInfoFunction/FuncitionTabLvUp.
    struct BookPath : RedPointPath {
        struct CardTabPath : RedPointPath {
            // Once the tree has a node below CardListFunction, a write without a suffix is dropped
            // there. A suffixed write still counts, as it goes to a leaf of its own beside it.
            struct CardListFunctionPath : RedPointPath {
                struct CardInfoFunctionPath : RedPointPath {
                    explicit CardInfoFunctionPath(const RedPointPath& p)
                        : RedPointPath(p, "CardInfoFunction"),
                          FuncitionTabLvUp(*this, "FuncitionTabLvUp") {}
                    RedPointPath FuncitionTabLvUp;
                };
                explicit CardListFunctionPath(const RedPointPath& p)
                    : RedPointPath(p, "CardListFunction"), CardInfoFunction(*this) {}
                CardInfoFunctionPath CardInfoFunction;
            };
            explicit CardTabPath(const RedPointPath& p)
                : RedPointPath(p, "CardTab"),
                  CardListFunction(*this),
                  CardListNew(*this, "CardListNew") {}
            // Listed with everything below it before CardListNew, as pre-order finishes one child
            // before the next.
            CardListFunctionPath CardListFunction;
            RedPointPath CardListNew;
        };
        explicit BookPath(const RedPointPath& p)
            : RedPointPath(p, "Book"), CardTab(*this), KingTab(*this, "KingTab") {}
        CardTabPath CardTab;
        RedPointPath KingTab;
    };

    // InfoTab carries two branches, Head and Cover, while AchievementTab is a leaf. A count on one
    // leaf below Head shows up in Head, InfoTab, Role and HomeMain alike.
    struct RolePath : RedPointPath {
        struct InfoTabPath : RedPointPath {
            // The icon and frame tabs have differently named leaves, so each has a struct of its
            // own and no shared shape.
            struct HeadPath : RedPointPath {
                struct HeadIconTabPath : RedPointPath {
                    explicit HeadIconTabPath(const RedPointPath& p)
                        : RedPointPath(p, "HeadIconTab"),
                          HeadIconListNew(*this, "HeadIconListNew") {}
                    RedPointPath HeadIconListNew;
                };
                struct HeadFrameTabPath : RedPointPath {
                    explicit HeadFrameTabPath(const RedPointPath& p)
                        : RedPointPath(p, "HeadFrameTab"),
                          HeadFrameListNew(*this, "HeadFrameListNew") {}
                    RedPointPath HeadFrameListNew;
                };
                explicit HeadPath(const RedPointPath& p)
                    : RedPointPath(p, "Head"), HeadIconTab(*this), HeadFrameTab(*this) {}
                HeadIconTabPath HeadIconTab;
                HeadFrameTabPath HeadFrameTab;
            };
            // The tabs are numbered 1, 3 and 4; there is no constant for 2.
            struct CoverPath : RedPointPath {
                explicit CoverPath(const RedPointPath& p)
                    : RedPointPath(p, "Cover"),
                      CoverEditTabTogRace1(*this, "CoverEditTabTogRace1"),
                      CoverEditTabTogRace3(*this, "CoverEditTabTogRace3"),
                      CoverEditTabTogRace4(*this, "CoverEditTabTogRace4") {}
                Hidden::CoverEditTabPath CoverEditTabTogRace1;
                Hidden::CoverEditTabPath CoverEditTabTogRace3;
                Hidden::CoverEditTabPath CoverEditTabTogRace4;
            };
            explicit InfoTabPath(const RedPointPath& p)
                : RedPointPath(p, "InfoTab"), Head(*this), Cover(*this) {}
            HeadPath Head;
            CoverPath Cover;
        };
        explicit RolePath(const RedPointPath& p)
            : RedPointPath(p, "Role"), InfoTab(*this), AchievementTab(*this, "AchievementTab") {}
        InfoTabPath InfoTab;
        RedPointPath AchievementTab;
    };

    // A single chain down to ItemListNew, so Collection and BagTab show the same count as long as
    // only fixed paths are written here.
    struct CollectionPath : RedPointPath {
        struct BagTabPath : RedPointPath {
            explicit BagTabPath(const RedPointPath& p)
                : RedPointPath(p, "BagTab"), ItemListNew(*this, "ItemListNew") {}
            RedPointPath ItemListNew;
        };
        explicit CollectionPath(const RedPointPath& p)
            : RedPointPath(p, "Collection"), BagTab(*this) {}
        BagTabPath BagTab;
    };

    // Starts the only path without a parent. The explicit std::string picks the text constructor,
    // and the children then extend "HomeMain".
    HomeMainPath()
        : RedPointPath(std::string("HomeMain")),
          Mail(*this),
          Task(*this),
          Shop(*this),
          Book(*this),
          Role(*this),
          Collection(*this),
          Rank(*this, "Rank"),
          CheckIn(*this, "CheckIn"),
          BattlePass(*this, "BattlePass"),
          DailyBox(*this, "DailyBox") {}

    MailPath Mail;
    TaskPath Task;
    ShopPath Shop;
    BookPath Book;
    RolePath Role;
    CollectionPath Collection;
    // These last four are leaves directly under HomeMain; a path added after DailyBox would become
    // the new end of the list.
    RedPointPath Rank;
    RedPointPath CheckIn;
    RedPointPath BattlePass;
    RedPointPath DailyBox;
};

// The way to reach the constants. The object lives until the process ends, so references to its
// fields may be kept.
struct RedPointPathDefine {
    // Built once, on first use.
    static const HomeMainPath& HomeMain();
};

// For authoring tools: the fixed paths and the red-point template types.
struct RedPointPathGetter {
    // A relative folder; GetRedPointTypes does not add it, so the caller passes the full folder to
    // search.
    static constexpr std::string_view TemplateFolder = "UI/Common/RedPointTemplate";
    // Every fixed path once, in pre-order (a node before its children, children in field order).
    [[nodiscard]] static std::vector<std::string> GetRedPointPaths();
    // The template file names without extension under `folder` (sorted).
    [[nodiscard]] static std::vector<std::string> GetRedPointTypes(const std::string& folder);
};

}  // namespace RedPoint
