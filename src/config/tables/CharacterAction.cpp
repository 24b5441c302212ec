/*
 * Binds each CharacterAction column to the member it fills, in a single schema that is built on
 * the first call and shared by later ones.
 */
#include "config/tables/CharacterAction.h"

namespace game {

const TableSchema<CharacterAction>& CharacterActionSchema() {
    static const TableSchema<CharacterAction> schema{
        "Id",
        {
            col::Int("Id", &CharacterAction::id),
            col::Int("FadeIn", &CharacterAction::fadein),
            col::Text("EffectPath", &CharacterAction::effectpath),
            col::Text("AniName", &CharacterAction::aniname),
        }};
    return schema;
}

}  // namespace game
