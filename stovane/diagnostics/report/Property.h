#pragma once

#include <list>

#include "common/OutputStream.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "diagnostics/report/PropertyMetaData.h"

namespace QVYUDCOMMON {

class Property;
using PropertyPtr = Common::shared_ptr<Property>;
using PropertyList = std::list<PropertyPtr>;
using PropertyIterator = PropertyList::const_iterator;
using PropertyOrder = bool (*)(PropertyPtr, PropertyPtr);

// One named node of the report tree with its metadata. A plain Property cannot hold
// children; every node the report makes is a PropertyComposite.
class Property {
public:
    explicit Property(const Common::string& name);
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    virtual ~Property() = default;

    // Writes the node for a report type code; nothing for an unknown code.
    virtual void Render(Common::OutputStream& out, int reportType, unsigned depth) = 0;
    virtual void WriteJsonProperty(Common::OutputStream& out, int reportType, unsigned depth) = 0;
    virtual void WriteJsonPropertyList(Common::OutputStream& out, int reportType, unsigned depth,
                                       Common::string memberName) = 0;
    virtual void WriteJsonStructure(Common::OutputStream& out, int reportType, unsigned depth) = 0;
    virtual void WriteJsonName(Common::OutputStream& out, int reportType, unsigned depth,
                               Common::string memberName) = 0;

    virtual PropertyIterator BeginChild() const;
    virtual PropertyIterator EndChild() const;
    virtual void SortChildren(PropertyOrder order);
    virtual bool HasParent() const;
    // The parent's own shared pointer; only for a node that has a parent.
    virtual PropertyPtr GetParent() const;
    // The pointer the parent's list holds for this node (empty when it holds none); for a
    // node without parent, the current root.
    virtual PropertyPtr GetSharedPtr() const;
    // Refuses: a plain Property has no children.
    virtual bool AddChild(PropertyPtr child);

    // Attaches the child and makes this node its parent; false when this node refuses it.
    bool AddProperty(const PropertyPtr& child);

    const Common::string& GetName() const { return m_name; }
    // The value under the key; empty when absent. Never inserts the key.
    Common::string GetMetaData(const Common::string& key) const;
    void SetMetaData(const Common::string& key, const Common::string& value) { m_metaData.set(key, value); }
    const PropertyMetaData& MetaData() const { return m_metaData; }
    bool HasChildren() const { return BeginChild() != EndChild(); }

protected:
    Common::string m_name;
    PropertyMetaData m_metaData;
    Property* m_pParent = nullptr;
};

// A node that owns its children, in the order they were added.
class PropertyComposite : public Property {
public:
    explicit PropertyComposite(const Common::string& name);
    ~PropertyComposite() override = default;

    void Render(Common::OutputStream& out, int reportType, unsigned depth) override;
    void WriteJsonProperty(Common::OutputStream& out, int reportType, unsigned depth) override;
    void WriteJsonPropertyList(Common::OutputStream& out, int reportType, unsigned depth,
                               Common::string memberName) override;
    void WriteJsonStructure(Common::OutputStream& out, int reportType, unsigned depth) override;
    void WriteJsonName(Common::OutputStream& out, int reportType, unsigned depth, Common::string memberName) override;

    PropertyIterator BeginChild() const override { return m_children.begin(); }
    PropertyIterator EndChild() const override { return m_children.end(); }
    // Stable reordering: a child goes before an earlier one only when the order says so.
    void SortChildren(PropertyOrder order) override;
    bool AddChild(PropertyPtr child) override;

    // The element and its subtree as XML (codes 1 and 2).
    void WriteXml(Common::OutputStream& out, int reportType, unsigned depth);
    // The whole wear report as JSON (code 6).
    void WriteJson(Common::OutputStream& out, int reportType, unsigned depth);

private:
    void RenderSummaryPage(Common::OutputStream& out);
    void RenderTextReport(Common::OutputStream& out, int reportType);

    PropertyList m_children;
};

// Holds the root of the report tree.
class PropertyFactory {
public:
    // With an empty name and a root present, that root; otherwise a new root of that name,
    // which replaces (and releases) the previous one.
    static PropertyPtr GetRoot(const Common::string& name);
    // True while a root is held.
    static bool HasRoot() { return static_cast<bool>(sm_pRoot); }

private:
    static PropertyPtr sm_pRoot;
};

// The value an item shows: "empty" without a value, else the value, or the meaning
// followed by the value in parentheses.
Common::string getPropertyDisplayValue(PropertyPtr property);

} // namespace QVYUDCOMMON
