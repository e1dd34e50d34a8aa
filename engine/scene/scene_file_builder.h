#pragma once
// Inside the scene-file reader: checking a file's shape, and building objects from it in two
// passes (every object and component first, then every field), shared by scenes and templates.
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/codecs.h"
#include "engine/scene/entity.h"
#include "engine/scene/registry.h"
#include "engine/scene/template.h"

namespace engine::detail {

// The format keys of one object (scene_file.cpp), found once and passed along.
struct FormatKeys;

// False, with the reason and where, when an object (or one below it) has the wrong shape.
bool CheckObjectShape(const Json& node, const std::string& where, std::string* error);

// The objects with an id in one file, or in one copy of a template.
struct IdScope {
  std::string file;
  std::unordered_map<std::string, Entity*> ids;
};

// Resolves references against one id scope.
class FileContext : public ObjectContext {
 public:
  explicit FileContext(IdScope& scope) : _scope(scope) {}
  Entity* FindEntity(const Json& ref) override;

 private:
  IdScope& _scope;
};

class ObjectBuilder {
 public:
  // The roots of a scene file, then the copy of a template; nullptr when it is left out.
  std::vector<Entity*> BuildScene(const Json& objects, const std::string& file);
  Entity* BuildTemplate(const Template& source, Entity* parent);
  // Reads every queued field (logging what cannot be read).
  void ReadFields();
  // After a failure midway: what was built goes (deferred, so that an open batch is safe).
  void Abandon();

 private:
  struct PendingRead {
    Component* component;
    const ComponentType* type;
    const Json* value;  // the component entry, or one field's value
    // Empty: every key of the entry but "type". A view of the registered key's field or of the
    // key of a "set", both alive for the whole build.
    std::string_view field;
    IdScope* scope;
    // For messages: where the object is in its file, and the key of a template instance's
    // "set" that gave the value (null for a component's own fields).
    const std::string* where;
    const std::string* setKey;
  };

  Entity* BuildObject(const Json& node, Entity* parent, IdScope& scope, const std::string& at,
                      const std::string& defaultName);
  Entity* BuildInstance(const Json& node, const FormatKeys& k, Entity* parent, IdScope& scope,
                        const std::string& at);
  Entity* BuildTemplateRoot(const Template& source, Entity* parent, const std::string& at,
                            IdScope*& inner);
  void ApplyObject(const Json& node, const FormatKeys& k, Entity& e, IdScope& scope,
                   std::string at, bool instance);
  void ApplyOverrides(const Json& set, Entity& root, IdScope& scope, const std::string& where);
  Component* ComponentFor(Entity& e, const ComponentType& type);
  void Error(const IdScope& scope, const std::string& where, const std::string& message);
  IdScope& NewScope(const std::string& file);

  std::deque<IdScope> _scopes;  // stable addresses: pending reads point at them
  std::vector<PendingRead> _pending;
  std::vector<std::string> _templateStack;
  std::vector<std::shared_ptr<const Template>> _templates;  // alive while fields are read
  std::vector<Entity*> _built;                               // every object made, in order
  std::deque<std::string> _wheres;  // where each object is, for the messages of its reads
};

}  // namespace engine::detail
