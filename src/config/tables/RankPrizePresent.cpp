/*
 * Maps the columns of a leaderboard prize row, with its rank limits, currencies and two numbered
 * item slots. The key is PresentID, not a rank, so a rank has to be compared with the limits of
 * the rows.
 */
#include "config/tables/RankPrizePresent.h"

namespace game {

const TableSchema<RankPrizePresent>& RankPrizePresentSchema() {
    // Columns and members must carry the same slot number; as the members share one type, a mix-up
    // of slots would still compile.
    static const TableSchema<RankPrizePresent> schema{
        "PresentID",
        {
            col::Int("PresentID", &RankPrizePresent::presentid),
            col::Int("RankGenre", &RankPrizePresent::rankgenre),
            col::Int("PresentType", &RankPrizePresent::presenttype),
            col::Int("MinRank", &RankPrizePresent::minrank),
            col::Int("MaxRank", &RankPrizePresent::maxrank),
            col::Int("Gold", &RankPrizePresent::gold),
            col::Int("Money", &RankPrizePresent::money),
            col::Int("DropType1", &RankPrizePresent::droptype1),
            col::Int("DropParam1", &RankPrizePresent::dropparam1),
            col::Int("DropCount1", &RankPrizePresent::dropcount1),
            col::Int("DropType2", &RankPrizePresent::droptype2),
            col::Int("DropParam2", &RankPrizePresent::dropparam2),
            col::Int("DropCount2", &RankPrizePresent::dropcount2),
        }};
    return schema;
}

}  // namespace game
