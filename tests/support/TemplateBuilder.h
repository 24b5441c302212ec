#pragma once
// Writes the JSON of a template or a scene from code, so that a test shows its small tree:
//   TemplateBuilder t("knight");
//   t.Node("body").Set("body", "position", {0, 2, 0}).Component("body", "Probe", {{"value", 3}});
//   package.Add("knight", "knight.prefab.json", t.Text());
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace zvtest {

class TemplateBuilder {
public:
    using Json = nlohmann::json;

    // A template whose root has this name.
    explicit TemplateBuilder(std::string rootName) {
        m_Doc = {{"format", "prefab/1"}, {"root", {{"name", std::move(rootName)}}}};
    }
    // A scene: roots are added with Node("<root name>").
    static TemplateBuilder Scene() {
        TemplateBuilder builder;
        builder.m_Doc = {{"format", "scene/1"}, {"roots", Json::array()}};
        return builder;
    }

    // A node at the path ("body", "body/head"; "." is a template's root; in a scene the first
    // segment names a root). Its parent must be there already.
    TemplateBuilder& Node(const std::string& path) {
        std::size_t slash = path.rfind('/');
        std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        Json node = {{"name", name}};
        if (IsScene() && slash == std::string::npos) {
            m_Doc["roots"].push_back(node);
        } else {
            Json& parent = At(slash == std::string::npos ? "." : path.substr(0, slash));
            parent["children"].push_back(node);
        }
        return *this;
    }
    // A node that instances a nested template.
    TemplateBuilder& Prefab(const std::string& path, const std::string& address) {
        Node(path);
        Json& node = At(path);
        node.erase("name");
        node["prefab"] = address;
        return *this;
    }
    // Any member of a node ("position", "active", "layer", ... or a wrong one on purpose).
    TemplateBuilder& Set(const std::string& path, const std::string& member, Json value) {
        At(path)[member] = std::move(value);
        return *this;
    }
    TemplateBuilder& Component(const std::string& path, const std::string& type,
                               Json members = Json::object()) {
        members["type"] = type;
        At(path)["components"].push_back(std::move(members));
        return *this;
    }

    Json& Doc() { return m_Doc; }
    std::string Text() const { return m_Doc.dump(2); }

private:
    TemplateBuilder() = default;

    bool IsScene() const { return m_Doc.contains("roots"); }

    // The node of a path; a nested template's node is found by its address's last segment
    // only when it was given a name.
    Json& At(const std::string& path) {
        Json* node = nullptr;
        std::size_t start = 0;
        if (IsScene()) {
            std::size_t end = path.find('/');
            node = Child(m_Doc["roots"], path.substr(0, end));
            start = end == std::string::npos ? path.size() : end + 1;
        } else {
            node = &m_Doc["root"];
            if (path == ".") {
                return *node;
            }
        }
        while (start < path.size()) {
            std::size_t end = path.find('/', start);
            std::string segment = path.substr(start, end == std::string::npos ? end : end - start);
            node = Child((*node)["children"], segment);
            start = end == std::string::npos ? path.size() : end + 1;
        }
        return *node;
    }
    static Json* Child(Json& list, const std::string& name) {
        for (Json& child : list) {
            if (child.value("name", std::string()) == name ||
                (!child.contains("name") && child.value("prefab", std::string()) == name)) {
                return &child;
            }
        }
        throw std::logic_error("TemplateBuilder: no node \"" + name + "\"");
    }

    Json m_Doc;
};

}  // namespace zvtest
