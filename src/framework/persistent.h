// TPersistent: the root of objects that can be assigned from one another and stored in a
// form. A class lists its published properties (ListPublishedProperties) and may define
// properties of its own storage (DefineProperties, such as a query's "ParamData" or a binary
// "Data" block); the form reader and writer use both. Assign copies another object's state
// when the classes know each other and raises EComponentError "Cannot assign a X to a Y"
// otherwise. Persistent objects are not copyable: Assign is their copy.
//
// Threading: an object is used by one thread at a time.
#pragma once

#include <functional>
#include <string>

namespace framework {

class TPropertyList;
class TFiler;
class TPersistent;

// The common event type: told which object sent it.
using TNotifyEvent = std::function<void(TPersistent& sender)>;

class TPersistent {
 public:
  TPersistent() = default;
  virtual ~TPersistent() = default;
  TPersistent(const TPersistent&) = delete;
  TPersistent& operator=(const TPersistent&) = delete;

  // The class's name as forms and messages show it ("TStringList", "TAdsTable").
  virtual std::string ClassName() const { return "TPersistent"; }

  // Copies `source` into this object: the default asks source.AssignTo(*this).
  virtual void Assign(const TPersistent& source);

  // Adds this class's published properties to `list` (subclasses call their base first).
  virtual void ListPublishedProperties(TPropertyList& list);
  // Defines properties that the object stores itself; the default defines none.
  virtual void DefineProperties(TFiler& filer);

 protected:
  // Copies this object into `dest`; the default raises the assign error.
  virtual void AssignTo(TPersistent& dest) const;
};

}  // namespace framework
