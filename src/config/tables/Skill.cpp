/*
 * Supplies the column layout that fills Skill rows. The schema is a function-local static, so it
 * is built on the first call, and each later call returns a reference to the same object.
 */
#include "config/tables/Skill.h"

namespace game {

const TableSchema<Skill>& SkillSchema() {
    // Each entry pairs a column name with the member that receives it, and the column kind has to
    // suit the member's type: Int for int32_t, Text for a single string, TextGroup for a vector of
    // strings. Changing a member from one string to several therefore means changing its entry
    // here as well.
    static const TableSchema<Skill> schema{"Id",
                                           {
                                               col::Int("Id", &Skill::id),
                                               col::Int("CastMode", &Skill::castmode),
                                               col::Int("PrepareFrames", &Skill::prepareframes),
                                               col::Int("RecoverFrames", &Skill::recoverframes),
                                               col::Int("BulletID", &Skill::bulletid),
                                               col::Int("CanSpeed", &Skill::canspeed),
                                               col::Int("UseFuse", &Skill::usefuse),
                                               col::TextGroup("AnimName", &Skill::animname),
                                               col::TextGroup("TagName", &Skill::tagname),
                                               col::Int("EffectType", &Skill::effecttype),
                                               col::Text("EffectName", &Skill::effectname),
                                               col::Int("DurationFrame", &Skill::durationframe),
                                               col::Text("HitEffect", &Skill::hiteffect),
                                               col::Int("AreaRadius", &Skill::arearadius),
                                               col::Int("AniCount", &Skill::anicount),
                                           }};
    return schema;
}

}  // namespace game
