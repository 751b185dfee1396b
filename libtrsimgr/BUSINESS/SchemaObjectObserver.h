#pragma once

class ReveVadSchemaObject;

// Receives the creation and destruction reports of every device object below it.
class SchemaObjectObserver {
public:
    virtual void NotifyCreated(ReveVadSchemaObject* object) = 0;
    virtual void NotifyDeleted(ReveVadSchemaObject* object) = 0;

protected:
    ~SchemaObjectObserver() = default;
};
