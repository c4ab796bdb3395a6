#include "game/bot/BattleStrategy.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

using Role = PlantRole::Role;
using Reach = PlantRole::Reach;

// Each row's formation, from the house: sun makers in columns 0 and 1, shooters in 2 to 4, in 5
// a lobber or a converter right behind the blocker (or one more shooter), the blocker in 6.
constexpr int kShooterFirstCol = 2;
constexpr int kShooterLastCol = 4;
constexpr int kSpecialCol = 5;
constexpr int kBlockerCol = 6;
constexpr float kHouseX = -5.1f;
constexpr float kLawnRight = 2.7f;
constexpr int kToughHp = 150;  // a zombie worth a mine or a blocker
constexpr int kGiantHp = 300;  // a zombie that gets a mine as soon as it is on the lawn
constexpr int kCrowd = 3;      // zombies in a row that call for a blocker
constexpr int kHardBite = 30;  // a zombie that eats a shooter in two bites
constexpr float kPressureToHelp = 0.5f;
constexpr int kProducerTarget = 10;      // the two columns next to the house
constexpr float kPressureLosing = 1.0f;  // the row's zombies get through unless helped
constexpr int kSpareSun = 300;           // more than the economy needs now
constexpr int kCoverProducers = 6;       // sun makers before every row gets a shooter
constexpr float kNoMowerFactor = 1.5f;
constexpr float kMineMargin = 1.2f;  // seconds of arming to spare
// How far a zombie must still be from a cell for a plant to be worth putting there: a shooter
// needs time to shoot, a blocker or a mine only to be there before the zombie touches it.
constexpr float kShooterGap = 1.4f;
constexpr float kBlockerGap = 0.9f;
constexpr std::array<int, 5> kRowOrder = {2, 1, 3, 0, 4};  // the middle rows first

// How much a shooter is worth for its sun, for the hand.
float ShooterScore(const PlantRole& p) {
    float worth = p.dps;
    if (p.reach == Reach::Near) worth *= 0.5f;  // only what chews on the blocker in front
    if (p.slows) worth *= 1.4f;
    if (p.burns) worth *= 1.3f;
    if (p.pierces) worth *= 1.3f;
    if (p.reach == Reach::AnyRow) worth *= 1.2f;
    if (p.sunPerSecond > 0.0f) worth *= 1.3f;
    // Between harm per sun and harm per cell: a row has room for four shooters only.
    return worth / std::sqrt(static_cast<float>(std::max(p.cost, 1)));
}

// The row's leading zombie is more than `gap` right of the column's middle: a plant put there
// has that long before it is eaten, and a line shooter there has the whole row to shoot at.
template <class Row>
bool Ahead(const Row& r, int col, float gap) {
    return BattleView::ColumnX(col) + gap < r.leadX;
}

// The fewest shooters a hand keeps beside a converter.
constexpr int kShootersBesideConverter = 3;

bool PlainLineShooter(const PlantRole& p) {
    return p.role == Role::Shooter && p.reach == Reach::Row && !p.slows && !p.burns && !p.pierces;
}

}  // namespace

BattleStrategy::BattleStrategy(GameOptions::Strategy strategy, const PlantRoles& roles)
    : strategy_(strategy), roles_(roles) {}

std::vector<int> BattleStrategy::ChooseHand(const std::vector<int>& owned, int size) const {
    if (static_cast<int>(owned.size()) <= size) return owned;
    std::vector<const PlantRole*> known;
    for (int id : owned) {
        if (const PlantRole* r = roles_.Find(id)) known.push_back(r);
    }
    std::vector<int> hand;
    auto has = [&](int id) { return std::find(hand.begin(), hand.end(), id) != hand.end(); };
    auto take = [&](const PlantRole* r) {
        if (r != nullptr && static_cast<int>(hand.size()) < size && !has(r->id))
            hand.push_back(r->id);
    };
    // The best of a role not in the hand yet, by `better`.
    auto best = [&](Role role, auto better) {
        const PlantRole* pick = nullptr;
        for (const PlantRole* r : known) {
            if (r->role == role && !has(r->id) && (pick == nullptr || better(*r, *pick))) pick = r;
        }
        return pick;
    };
    const auto moreSunPerCost = [](const PlantRole& a, const PlantRole& b) {
        return a.sunPerSecond / static_cast<float>(std::max(a.cost, 1)) >
               b.sunPerSecond / static_cast<float>(std::max(b.cost, 1));
    };
    const auto sturdier = [](const PlantRole& a, const PlantRole& b) { return a.hp > b.hp; };
    take(best(Role::Producer, moreSunPerCost));
    take(best(Role::Producer, moreSunPerCost));
    take(best(Role::Mine, sturdier));
    const PlantRole* blocker = best(Role::Blocker, sturdier);
    take(blocker);
    // A second, cheaper blocker: two cards of walls to keep the rows closed.
    take(best(Role::Blocker, sturdier));

    std::vector<const PlantRole*> shooters;
    for (const PlantRole* r : known) {
        if (r->role == Role::Shooter && (r->reach != Reach::Near || blocker != nullptr))
            shooters.push_back(r);
    }
    std::sort(shooters.begin(), shooters.end(), [](const PlantRole* a, const PlantRole* b) {
        const float sa = ShooterScore(*a), sb = ShooterScore(*b);
        return sa != sb ? sa > sb : a->id < b->id;
    });
    // The converter when a plain line shooter comes along to be converted and three shooters
    // still fit beside it: with two, a row's fire hangs on one expensive card and the rows wait.
    const PlantRole* converter = best(Role::Converter, sturdier);
    const bool convertible = std::any_of(shooters.begin(), shooters.end(),
                                         [](const PlantRole* r) { return PlainLineShooter(*r); });
    const bool room = size - static_cast<int>(hand.size()) - 1 >= kShootersBesideConverter;
    const int keep = converter != nullptr && convertible && room ? 1 : 0;
    bool plain = false;
    for (const PlantRole* r : shooters) {
        if (static_cast<int>(hand.size()) >= size - keep) break;
        take(r);
        plain = plain || PlainLineShooter(*r);
    }
    if (keep != 0 && !plain) {
        // Make room for the best plain shooter rather than take a converter with nothing to do.
        for (const PlantRole* r : shooters) {
            if (PlainLineShooter(*r)) {
                take(r);
                break;
            }
        }
    }
    if (keep != 0) take(converter);
    for (const PlantRole* r : shooters)
        take(r);
    for (const PlantRole* r : known)
        take(r);
    return hand;
}

void BattleStrategy::NewBattle() {
    rewardTapped_ = false;
    hardZombiesSeen_ = false;
}

bool BattleStrategy::Free(const BattleView& view, int row, int col) const {
    if (row < 0 || row >= BattleView::kRows || col < 0 || col >= BattleView::kCols) return false;
    const BattleView::Cell& c = view.cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
    return c.plantId == 0 && c.at.has_value();
}

int BattleStrategy::Producers(const BattleView& view) const {
    int n = 0;
    for (const auto& row : view.cells) {
        for (const auto& c : row) {
            const PlantRole* r = c.plantId != 0 ? roles_.Find(c.plantId) : nullptr;
            if (r != nullptr && r->role == Role::Producer) ++n;
        }
    }
    return n;
}

std::vector<BattleStrategy::RowState> BattleStrategy::Rows(const BattleView& view) const {
    std::vector<RowState> rows(BattleView::kRows);
    float homing = 0.0f;
    for (int row = 0; row < BattleView::kRows; ++row) {
        RowState& r = rows[static_cast<size_t>(row)];
        for (int col = 0; col < BattleView::kCols; ++col) {
            const BattleView::Cell& c =
                view.cells[static_cast<size_t>(row)][static_cast<size_t>(col)];
            if (c.plantId == 0) continue;
            const PlantRole* p = roles_.Find(c.plantId);
            // A mine is gone with the first zombie it meets: it holds nothing.
            if (p == nullptr || p->role != Role::Mine) r.frontCol = col;
            if (p == nullptr) continue;
            if (p->role == Role::Shooter) {
                if (p->reach == Reach::AnyRow) {
                    homing += p->dps;
                } else {
                    r.dps += p->reach == Reach::Near ? p->dps * 0.5f : p->dps;
                    ++r.shooters;
                }
                r.frontShooterCol = col;
                r.berries = r.berries || PlainLineShooter(*p);
            }
            if (p->role == Role::Blocker && col > kShooterFirstCol) {
                r.blocker = true;
                r.blockerCol = col;
            }
            if (p->role == Role::Converter) r.converter = true;
        }
    }
    for (int row = 0; row < BattleView::kRows; ++row) {
        RowState& r = rows[static_cast<size_t>(row)];
        // Shooters stand behind the row's front blocker, never in front of it.
        const int last = r.blocker ? std::min(kSpecialCol, r.blockerCol - 1) : kSpecialCol;
        for (int col = kShooterFirstCol; col <= last && r.nextShooterCol < 0; ++col) {
            if (Free(view, row, col)) r.nextShooterCol = col;
        }
        // Embers instead of berries: about twice the harm.
        if (r.converter && r.berries) r.dps *= 1.8f;
    }
    int rowsWithZombies = 0;
    for (const BattleView::Zombie& z : view.zombies) {
        if (z.row < 0 || z.row >= BattleView::kRows) continue;
        RowState& r = rows[static_cast<size_t>(z.row)];
        if (r.zombies == 0) ++rowsWithZombies;
        ++r.zombies;
        r.hp += z.hp;
        r.toughest = std::max(r.toughest, z.hp);
        r.hardestBite = std::max(r.hardestBite, z.atk);
        if (z.x < r.leadX) {
            r.leadX = z.x;
            r.leadSpeed = z.speed;
            r.leadHp = z.hp;
        }
    }
    for (int row = 0; row < BattleView::kRows; ++row) {
        RowState& r = rows[static_cast<size_t>(row)];
        if (r.zombies == 0) continue;
        // Homing fire goes where the zombies are.
        r.dps += homing / static_cast<float>(std::max(rowsWithZombies, 1));
        const float frontX = r.frontCol >= 0 ? BattleView::ColumnX(r.frontCol) : kHouseX;
        float arrive = std::max(r.leadX - frontX, 0.0f) / std::max(r.leadSpeed, 0.05f);
        // A sturdy plant in front holds them while it is eaten.
        if (r.frontCol >= 0) {
            const BattleView::Cell& front =
                view.cells[static_cast<size_t>(row)][static_cast<size_t>(r.frontCol)];
            int bites = 0;
            for (const BattleView::Zombie& z : view.zombies) {
                if (z.row == row) bites += z.atk;
            }
            arrive += static_cast<float>(front.hp) / static_cast<float>(std::max(bites, 1));
        }
        const float kill = static_cast<float>(r.hp) / std::max(r.dps, 0.01f);
        r.pressure = kill / std::max(arrive, 0.5f);
        // Without its mower a row has no second chance.
        if (!view.mower[static_cast<size_t>(row)]) r.pressure *= kNoMowerFactor;
    }
    return rows;
}

bool BattleStrategy::Saving(const BattleView& view) const {
    // The best shooter of the hand waits for sun only: the sun is saved for it rather than spent
    // on what is not urgent.
    const float best = BestShooterDps(view);
    return std::any_of(view.cards.begin(), view.cards.end(), [&](const BattleView::Card& c) {
        const PlantRole* p = roles_.Find(c.plantId);
        return !c.ready && !c.cooling && p != nullptr && p->role == Role::Shooter &&
               p->reach != Reach::Near && p->dps >= best;
    });
}

float BattleStrategy::BestShooterDps(const BattleView& view) const {
    float best = 0.0f;
    for (const BattleView::Card& card : view.cards) {
        const PlantRole* r = roles_.Find(card.plantId);
        if (r != nullptr && r->role == Role::Shooter && r->reach != Reach::Near)
            best = std::max(best, r->dps);
    }
    return best;
}

const BattleView::Card* BattleStrategy::ReadyCard(const BattleView& view, Role role) const {
    const BattleView::Card* pick = nullptr;
    const PlantRole* pickRole = nullptr;
    for (const BattleView::Card& card : view.cards) {
        if (!card.ready || !card.at) continue;
        const PlantRole* r = roles_.Find(card.plantId);
        if (r == nullptr || r->role != role) continue;
        if (role == Role::Shooter && r->reach == Reach::Near) continue;  // placed apart
        const bool better =
            pick == nullptr || (role == Role::Shooter    ? r->dps > pickRole->dps
                                : role == Role::Producer ? r->sunPerSecond > pickRole->sunPerSecond
                                                         : r->hp > pickRole->hp);
        if (better) {
            pick = &card;
            pickRole = r;
        }
    }
    return pick;
}

std::optional<BotAction> BattleStrategy::PlantAt(const BattleView& view,
                                                 const BattleView::Card* card, int row,
                                                 int col) const {
    if (card == nullptr || !Free(view, row, col)) return std::nullopt;
    BotAction a;
    a.kind = BotAction::Kind::Plant;
    a.at = *card->at;
    a.plantId = card->plantId;
    a.row = row;
    a.col = col;
    a.cell = *view.cells[static_cast<size_t>(row)][static_cast<size_t>(col)].at;
    return a;
}

std::optional<BotAction> BattleStrategy::MineFor(const BattleView& view, int row,
                                                 const RowState& r) const {
    const BattleView::Card* mine = ReadyCard(view, Role::Mine);
    if (mine == nullptr || r.zombies == 0) return std::nullopt;
    const PlantRole* role = roles_.Find(mine->plantId);
    const float arm = role != nullptr ? role->armSeconds : 5.0f;
    // Where the leading zombie will be once the mine has armed, and the cell just short of it.
    const float meet = r.leadX - r.leadSpeed * (arm + kMineMargin) - 0.4f;
    int col = static_cast<int>(std::floor((meet + 4.5f) / 0.8f));
    col = std::min(col, BattleView::kCols - 1);
    for (; col >= 0; --col) {
        if (Ahead(r, col, kBlockerGap) && Free(view, row, col)) {
            return PlantAt(view, mine, row, col);
        }
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::Giants(const BattleView& view) const {
    // A zombie too tough for a row's fire gets a mine of its own, once it is on the lawn and has
    // none waiting in its way.
    const BattleView::Card* mine = ReadyCard(view, Role::Mine);
    if (mine == nullptr) return std::nullopt;
    const PlantRole* role = roles_.Find(mine->plantId);
    const float arm = role != nullptr ? role->armSeconds : 5.0f;
    for (const BattleView::Zombie& z : view.zombies) {
        if (z.hp < kGiantHp || z.x > kLawnRight + 2.0f) continue;
        bool mined = false;
        for (int col = 0; col < BattleView::kCols; ++col) {
            const int id = view.cells[static_cast<size_t>(z.row)][static_cast<size_t>(col)].plantId;
            const PlantRole* p = id != 0 ? roles_.Find(id) : nullptr;
            if (p != nullptr && p->role == Role::Mine && BattleView::ColumnX(col) < z.x)
                mined = true;
        }
        if (mined) continue;
        const float meet = z.x - z.speed * (arm + kMineMargin) - 0.4f;
        int col =
            std::min(static_cast<int>(std::floor((meet + 4.5f) / 0.8f)), BattleView::kCols - 1);
        for (; col >= 0; --col) {
            if (BattleView::ColumnX(col) + kBlockerGap < z.x && Free(view, z.row, col)) {
                return PlantAt(view, mine, z.row, col);
            }
        }
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::Emergency(const BattleView& view,
                                                   const std::vector<RowState>& rows) {
    std::vector<int> open;
    for (int row = 0; row < BattleView::kRows; ++row) {
        const RowState& r = rows[static_cast<size_t>(row)];
        if (r.zombies > 0 && r.dps <= 0.0f && r.leadX < kLawnRight + 0.6f) open.push_back(row);
    }
    std::sort(open.begin(), open.end(), [&](int a, int b) {
        return rows[static_cast<size_t>(a)].leadX < rows[static_cast<size_t>(b)].leadX;
    });
    for (int row : open) {
        const RowState& r = rows[static_cast<size_t>(row)];
        if (auto a = MineFor(view, row, r)) return a;
        // As far from the zombie as the row allows: the longest time to shoot.
        if (const BattleView::Card* shooter = ReadyCard(view, Role::Shooter)) {
            for (int col = 1; col <= kShooterLastCol; ++col) {
                if (!Ahead(r, col, kShooterGap)) break;
                if (auto a = PlantAt(view, shooter, row, col)) return a;
            }
        }
        if (const BattleView::Card* blocker = ReadyCard(view, Role::Blocker)) {
            for (int col = BattleView::kCols - 1; col >= 0; --col) {
                if (!Ahead(r, col, kBlockerGap)) continue;
                if (auto a = PlantAt(view, blocker, row, col)) return a;
            }
        }
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::Economy(const BattleView& view,
                                                 const std::vector<RowState>& rows) {
    if (Producers(view) >= kProducerTarget) return std::nullopt;
    const BattleView::Card* producer = ReadyCard(view, Role::Producer);
    if (producer == nullptr) return std::nullopt;
    for (int col = 0; col <= 1; ++col) {
        for (int row : kRowOrder) {
            // Not where the row's zombies would soon be eating it.
            const RowState& r = rows[static_cast<size_t>(row)];
            if (r.zombies > 0 && r.pressure >= kPressureToHelp) continue;
            if (auto a = PlantAt(view, producer, row, col)) return a;
        }
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::HelpRow(const BattleView& view, int row,
                                                 const RowState& r) const {
    const bool tough = r.toughest >= kToughHp || r.hardestBite >= kHardBite;
    // A mine for a tough leader, or when the row is far behind.
    if ((r.leadHp >= kToughHp || r.pressure > 2.0f) && r.leadX < kLawnRight + 0.6f) {
        if (auto a = MineFor(view, row, r)) return a;
    }
    const BattleView::Card* shooter = ReadyCard(view, Role::Shooter);
    // Fire first: a blocker alone only waits.
    if (r.shooters == 0 && r.nextShooterCol >= 0 && Ahead(r, r.nextShooterCol, kShooterGap)) {
        if (auto a = PlantAt(view, shooter, row, r.nextShooterCol)) return a;
    }
    // A blocker in front of the shooters holds what they cannot kill in time: in its column, or
    // else in the zombie's way as far from the shooters as it can still be put.
    if (!r.blocker && r.shooters > 0 && (tough || r.zombies >= kCrowd || r.pressure > 1.0f)) {
        if (const BattleView::Card* blocker = ReadyCard(view, Role::Blocker)) {
            if (Ahead(r, kBlockerCol, kBlockerGap)) {
                if (auto a = PlantAt(view, blocker, row, kBlockerCol)) return a;
            }
            for (int col = BattleView::kCols - 1; col > r.frontShooterCol; --col) {
                if (!Ahead(r, col, kBlockerGap)) continue;
                if (auto a = PlantAt(view, blocker, row, col)) return a;
            }
        }
    }
    if (auto a = Special(view, row, r)) return a;
    if (r.nextShooterCol >= 0 && Ahead(r, r.nextShooterCol, kShooterGap)) {
        if (auto a = PlantAt(view, shooter, row, r.nextShooterCol)) return a;
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::Special(const BattleView& view, int row,
                                                 const RowState& r) const {
    // The cell right behind the front blocker: a lobber there hits what chews on the blocker; a
    // converter there turns the berries of the shooters behind it into embers.
    if (!r.blocker) return std::nullopt;
    const int col = r.blockerCol - 1;
    if (col < kShooterFirstCol || !Free(view, row, col)) return std::nullopt;
    for (const BattleView::Card& card : view.cards) {
        const PlantRole* p = roles_.Find(card.plantId);
        if (card.ready && card.at && p != nullptr && p->reach == Reach::Near) {
            return PlantAt(view, &card, row, col);
        }
    }
    if (r.berries && !r.converter && r.shooters >= 2) {
        return PlantAt(view, ReadyCard(view, Role::Converter), row, col);
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::HelpRows(const BattleView& view,
                                                  const std::vector<RowState>& rows,
                                                  float atLeast) const {
    std::vector<int> order;
    for (int row = 0; row < BattleView::kRows; ++row) {
        const RowState& r = rows[static_cast<size_t>(row)];
        if (r.zombies > 0 && r.pressure >= atLeast) order.push_back(row);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rows[static_cast<size_t>(a)].pressure > rows[static_cast<size_t>(b)].pressure;
    });
    for (int row : order) {
        if (auto a = HelpRow(view, row, rows[static_cast<size_t>(row)])) return a;
    }
    return std::nullopt;
}

std::optional<BotAction> BattleStrategy::Losing(const BattleView& view,
                                                const std::vector<RowState>& rows) {
    return HelpRows(view, rows, kPressureLosing);
}

std::optional<BotAction> BattleStrategy::Pressure(const BattleView& view,
                                                  const std::vector<RowState>& rows) {
    if (Saving(view)) return std::nullopt;  // not urgent enough to spend the savings
    return HelpRows(view, rows, kPressureToHelp);
}

std::optional<BotAction> BattleStrategy::Formation(const BattleView& view,
                                                   const std::vector<RowState>& rows) {
    const int producers = Producers(view);
    if (producers < kCoverProducers) return std::nullopt;
    const bool rich =
        producers >= kProducerTarget || (view.sun >= kSpareSun && producers >= kCoverProducers);
    // The rows with zombies first, the worst of them first; then the middle rows first.
    std::vector<int> order(kRowOrder.begin(), kRowOrder.end());
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return rows[static_cast<size_t>(a)].pressure > rows[static_cast<size_t>(b)].pressure;
    });
    const BattleView::Card* shooter = ReadyCard(view, Role::Shooter);
    const BattleView::Card* blocker = ReadyCard(view, Role::Blocker);
    // Cells are few: past the first shooter of each row, a much weaker shooter than the hand's
    // best waits for the best one's card.
    const BattleView::Card* strong = shooter;
    if (shooter != nullptr && roles_.Find(shooter->plantId)->dps < 0.75f * BestShooterDps(view))
        strong = nullptr;
    // Level by level over every row: a shooter each, then (with sun to spare) a blocker each,
    // a second shooter, the cell behind the blocker, shooters up to the blocker, and a second
    // blocker where tough zombies come.
    const bool saving = Saving(view);
    for (int level = 0; level < 6; ++level) {
        if (level >= 2 && saving) break;
        if (level == 5 && !hardZombiesSeen_ && view.sun < kSpareSun) break;
        // Before the economy stands, only the first shooter of each row.
        if (level > 0 && !rich) break;
        for (int row : order) {
            const RowState& r = rows[static_cast<size_t>(row)];
            std::optional<BotAction> a;
            switch (level) {
                case 0:
                case 2:
                case 4:
                    if (r.shooters < (level == 0   ? 1
                                      : level == 2 ? 2
                                                   : 4) &&
                        r.nextShooterCol >= 0 && Ahead(r, r.nextShooterCol, kShooterGap)) {
                        a = PlantAt(view, level == 0 ? shooter : strong, row, r.nextShooterCol);
                    }
                    break;
                case 1:
                    if (!r.blocker && r.shooters > 0 && Ahead(r, kBlockerCol, kBlockerGap))
                        a = PlantAt(view, blocker, row, kBlockerCol);
                    break;
                case 3:
                    a = Special(view, row, r);
                    break;
                default:
                    // Walls in front of the wall.
                    for (int col = kBlockerCol + 1; col < BattleView::kCols && !a; ++col) {
                        if (r.blocker && Ahead(r, col, kBlockerGap))
                            a = PlantAt(view, blocker, row, col);
                    }
                    break;
            }
            if (a) return a;
        }
    }
    return std::nullopt;
}

BotAction BattleStrategy::Decide(const BattleView& view) {
    BotAction tap;
    tap.kind = BotAction::Kind::Tap;
    if (view.reward) {
        // Once: a second tap would start the card's flight over.
        if (rewardTapped_) return {};
        rewardTapped_ = true;
        tap.at = *view.reward;
        return tap;
    }
    if (strategy_ == GameOptions::Strategy::Idle || view.gameOver) return {};
    if (!view.suns.empty()) {
        tap.at = view.suns.front();
        return tap;
    }
    for (const BattleView::Zombie& z : view.zombies) {
        if (z.hp >= kToughHp || z.atk >= kHardBite) hardZombiesSeen_ = true;
    }
    const std::vector<RowState> rows = Rows(view);
    if (auto a = Giants(view)) return *a;
    for (auto step : {&BattleStrategy::Emergency, &BattleStrategy::Losing, &BattleStrategy::Economy,
                      &BattleStrategy::Pressure, &BattleStrategy::Formation}) {
        if (auto a = (this->*step)(view, rows)) return *a;
    }
    return {};
}

}  // namespace game
