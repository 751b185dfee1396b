#pragma once

// Node names and metadata keys of the report property tree, shared by the builders and
// every writer.
namespace QVYUDCOMMON::ReportVocabulary {

inline constexpr char ROOT_REPORT[] = "YORReport";
inline constexpr char ROOT_WEAR_REPORT[] = "VantisSSDWearGaugeReport";

inline constexpr char NODE_DEVICE[] = "Device";
inline constexpr char NODE_ERRORS[] = "Errors";
inline constexpr char NODE_MESSAGE[] = "Message";
inline constexpr char NODE_STRUCTURE[] = "MetaStructure";
inline constexpr char NODE_PROPERTY[] = "MetaProperty";
inline constexpr char NODE_PROPERTY_STRUCTURE[] = "MetaPropertyStructure";

inline constexpr char KEY_ID[] = "id";
inline constexpr char KEY_VALUE[] = "value";
inline constexpr char KEY_META_VALUE[] = "metaValue";
inline constexpr char KEY_VARIATION[] = "variation";
inline constexpr char KEY_MARKETING_NAME[] = "marketingName";
inline constexpr char KEY_DEVICE_TYPE[] = "deviceType";
inline constexpr char KEY_SEVERITY[] = "severity";
inline constexpr char KEY_MESSAGE[] = "message";
inline constexpr char KEY_TYPE[] = "type";
inline constexpr char KEY_SIZE[] = "size";

// The display value of an item without a value.
inline constexpr char EMPTY_VALUE[] = "empty";

// The device type of an array controller, which picks the controller icon.
inline constexpr char DEVICE_TYPE_ARRAY_CONTROLLER[] = "ArrayController";

// Report type codes of Render.
inline constexpr int REPORT_XML_COMPACT = 1;
inline constexpr int REPORT_XML = 2;
inline constexpr int REPORT_HTML = 3;
inline constexpr int REPORT_TEXT = 4;
inline constexpr int REPORT_WEAR_TEXT = 5;
inline constexpr int REPORT_WEAR_JSON = 6;

} // namespace QVYUDCOMMON::ReportVocabulary
