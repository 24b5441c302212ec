/*
 * Runs a timetable of decorations beside a model animation. Play starts the animation, rewinds
 * every record and clears playEnd, which lets Update advance the records until all report that
 * they have gone. The animation's end is handled separately through a callback, so it neither
 * waits for the decorations nor stops them. Shadow values are pushed to the materials only when
 * ChangeShadowHeight is called.
 */
#include "framework/UIShow.h"

#include <string>

#include "framework/EAnimation.h"
#include "framework/EHelper.h"
#include "platform/engine/Time.h"

namespace game {

using platform::engine::Node;
using platform::engine::Ref;

void UIShowData::Init() {
    bBind = false;
    bLifeEnd = false;
    _currentTime = 0.0f;
    if (Node* node = sfxNode.Get()) {
        node->SetActive(false);
    }
}

bool UIShowData::Update() {
    if (bLifeEnd) {
        return true;
    }
    // Time counts from the last Init, and both limits below are measured on this one clock. With
    // activeTime 1 and lifeTime 2 the object appears just after 1 second and goes just after 3.
    _currentTime += platform::engine::Time::GetDeltaTime();
    if (_currentTime > activeTime && !bBind) {
        bBind = true;
        if (Node* node = sfxNode.Get()) {
            node->SetActive(true);
            if (Node* locator = locatorNode.Get()) {
                node->SetParent(locator);
                EHelper::Reset(node);
            }
        }
    }
    // With lifeTime 0 bLifeEnd is never set, so this record never returns true and keeps its
    // owner's playEnd false until the sequence is started again.
    if (lifeTime != 0.0f && _currentTime > activeTime + lifeTime && !bLifeEnd) {
        bLifeEnd = true;
        if (Node* node = sfxNode.Get()) {
            node->SetActive(false);
        }
    }
    return false;
}

void UIShow::InitAll() {
    for (auto it = _sfxList.rbegin(); it != _sfxList.rend(); ++it) {
        it->Init();
    }
}

void UIShow::Awake() {
    InitAll();
    // playEnd is false by default, so without this Update would run the timetable before any call
    // to Play.
    playEnd = true;
}

void UIShow::Start() {
    GetNode()->SetActive(true);
}

void UIShow::Play() {
    if (EAnimation* driver = _eAnimation.Get()) {
        // The callback captures a Ref and tests it when called, since the driver may still hold
        // the callback after this component is gone. It is installed before the animation starts.
        driver->oncePlayEnd2 = [self = Ref<UIShow>(this)] {
            if (UIShow* show = self.Get()) {
                show->PlayEnd();
            }
        };
        driver->PlayAnimation("show", 0.0f);
    }
    playEnd = false;
    // Playing again in the middle of a show hides every decoration and restarts its clock.
    InitAll();
}

void UIShow::Update() {
    if (playEnd) {
        return;
    }
    // Assumes the end until a record says otherwise. The loop does not stop at the first
    // unfinished record, because every clock has to advance each frame.
    playEnd = true;
    for (auto it = _sfxList.rbegin(); it != _sfxList.rend(); ++it) {
        UIShowData data = *it;
        if (!data.Update()) {
            playEnd = false;
        }
        *it = data;
    }
}

void UIShow::PlayEnd() {
    if (EAnimation* driver = _eAnimation.Get()) {
        driver->PlayAnimation("battle_idle", 0.0f);
    }
}

void UIShow::ChangeShadowHeight() {
    // The renderers are collected once and reused, so ones added to the model later are not picked
    // up while this list has entries.
    if (renders.empty()) {
        for (auto* render :
             GetNode()->GetComponentsInChildren<platform::engine::SkinnedMeshRenderer>(true)) {
            renders.emplace_back(render);
        }
    }
    for (const auto& ref : renders) {
        auto* render = ref.Get();
        if (render == nullptr) {
            continue;
        }
        for (const auto& material : render->GetMaterials()) {
            if (auto* mat = material.Get()) {
                mat->SetFloat(kShadowHeightOffset, _shadowHeight);
                // The default of -13 degrees is sent as about -0.227 radians.
                mat->SetFloat(kShadowAngleRadians, _shadowAngleRadians * kDegreesToRadians);
            }
        }
    }
}

void UIShow::ReadMembers(const platform::engine::Json& json, platform::engine::ReadContext& ctx) {
    ctx.ReadComponent(json, "_eAnimation", _eAnimation);
    ctx.Read(json, "_shadowHeight", _shadowHeight);
    ctx.Read(json, "_shadowAngleRadians", _shadowAngleRadians);
    if (const platform::engine::Json* list = ctx.Take(json, "_sfxList")) {
        // A present key replaces the list, even when its value is not an array, which leaves it
        // empty. An absent key keeps the current records.
        _sfxList.clear();
        if (list->is_array()) {
            for (const platform::engine::Json& item : *list) {
                UIShowData data;
                ctx.Read(item, "activeTime", data.activeTime);
                ctx.Read(item, "lifeTime", data.lifeTime);
                ctx.ReadNode(item, "sfxNode", data.sfxNode);
                ctx.ReadNode(item, "locatorNode", data.locatorNode);
                _sfxList.push_back(data);
            }
        }
    }
}

void UIShow::VisitRefs(platform::engine::RefVisitor& visitor) {
    visitor(_eAnimation);
    // Iterates by reference so that the visitor receives the stored refs and not copies.
    for (UIShowData& data : _sfxList) {
        visitor(data.sfxNode);
        visitor(data.locatorNode);
    }
    for (auto& render : renders) {
        visitor(render);
    }
}

}  // namespace game
