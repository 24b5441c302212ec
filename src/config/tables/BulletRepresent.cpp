/*
 * Lists the columns that fill a bullet's row, in one schema created on first use and returned by
 * reference from then on. The key column is also bound as a field, so a row carries its own id.
 * "IsPassThrough" stays a plain integer and both birth positions stay text; nothing here
 * interprets them.
 */
#include "config/tables/BulletRepresent.h"

namespace game {

const TableSchema<BulletRepresent>& BulletRepresentSchema() {
    static const TableSchema<BulletRepresent> schema{
        "id",
        {
            col::Int("id", &BulletRepresent::id),
            col::Int("Velocity", &BulletRepresent::velocity),
            col::Int("IsPassThrough", &BulletRepresent::ispassthrough),
            col::Int("TrackType", &BulletRepresent::tracktype),
            col::Int("Height", &BulletRepresent::height),
            col::Text("path", &BulletRepresent::path),
            col::Text("HitEffectPath", &BulletRepresent::hiteffectpath),
            col::Text("DieEffectPath", &BulletRepresent::dieeffectpath),
            col::Int("DurationFrame", &BulletRepresent::durationframe),
            col::Text("BirthPos1", &BulletRepresent::birthpos1),
            col::Text("BirthPos2", &BulletRepresent::birthpos2),
            col::Text("TargetEffect", &BulletRepresent::targeteffect),
            col::Text("LineEffect", &BulletRepresent::lineeffect),
        }};
    return schema;
}

}  // namespace game
