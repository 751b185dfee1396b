/*
 * Keeps the built-in help texts of the command line as one constant table and copies them, in
 * table order, into a list of help topics that the caller owns. Wording that several topics need
 * sits in macros, because the preprocessor can splice string literals into one constant and a
 * variable could not take part in that. The table holds plain character pointers, so its texts
 * exist without run-time setup; strings are made when the table is appended. The help output later
 * combines the fields of a topic, so each text has to read correctly behind the prefix or sentence
 * start that is put before it.
 */
#include "cli/help/HelpTopicCatalogue.h"

#include <iterator>

namespace {

// The literal texts of one topic, in the order of the topic record.
struct HelpTopicText {
    // Escaped quotes inside the literal reach the stored text and bind a phrase: \"raid array id\"
    // in the chassis name topic is one keyword, while the same words without quotes would be
    // three. The blanks at the ends are copied unchanged as well, and entries differ here: the
    // expand priority topic has one at both ends, the topic of the forced parameter only at its
    // end, and readcache none. When a word is added at the end of a piece, keep a blank between it
    // and the next literal, since adjacent literals join without a gap.
    const char* keywords;
    // Printed first in the body of a topic, which body() builds as description, then \" The target
    // \" and the target text, then one line feed. A description that ends in a full stop therefore
    // runs straight on into the target sentence. One that ends in a line feed, such as that of the
    // surface scan delay, puts the target sentence on a new line, and two line feeds, as in the
    // boot controller topic, leave an empty line between them. A line feed at the end is thus a
    // layout decision and not a leftover.
    const char* description;
    // Left out of the search report; formatHelpExamples() prints it under its \"Examples:\"
    // heading with an indent of three blanks. That function adds one line feed behind the examples
    // of each topic, so the last example line normally carries none, and an entry that does end in
    // one hands over an additional line end. The shorthand topic uses this field for its table of
    // abbreviations, which means that the table comes out with the examples and not with the
    // topic's description.
    const char* examples;
    // Has to continue the words \"The target \", hence the lower-case start and the full verb
    // phrase. For the rescan topic the result is \"The target does not need to be specified for
    // this operation ...\", and for the delete topic \"The target can be any valid individual
    // controller, array or logical drive target. ...\", where further sentences may follow the
    // first. An empty text makes body() drop the whole sentence, so topics without a target use
    // \"\" and not a null pointer, from which no string can be made.
    const char* target;
    // Also steers the layout. The exact text \"target\" makes syntaxLine() return the syntax as
    // stored, which is why the implicit target, view and exit on error topics carry it although
    // their commands start with set, show or clear. Other texts go between the placeholder and the
    // syntax: \"show ssdinfo\" gives the prefix \"<target> show ssdinfo \". With an empty command
    // the blanks on both sides of it remain, so the prefix becomes \"<target> \" followed by one
    // more blank. Since the command is searched like the keywords, changing it affects both
    // finding and printing.
    const char* command;
    // Compared as a whole with the two plain syntaxes of the help output, \"stovane -page\" and
    // \"version\". Only an exact match drops the \"<target> \" placeholder, so a changed letter or
    // an added blank in either place would bring the placeholder back for that topic. An empty
    // syntax together with the command \"target\", as in the shorthand topic, yields an empty
    // syntax line, and searchHelpTopics() then goes directly to the body. Where a syntax line is
    // printed, the report adds the line feed behind it, so a text needs none at its end.
    const char* syntax;
};

// The keyword runs that many topics share; the blanks around them are part of each line.
#define LOGICAL_DRIVE_WORDS "logical drive logicaldrive logicaldrives ld volume disk ldcache"
// Neither end holds a blank, so the entry that uses the run has to supply them. In the topic on
// adding drives, \" \" PHYSICAL_DRIVE_WORDS \" add shared ...\" becomes \" physical drive drives
// ... ssdpd add shared ...\"; without the blank before add, the words would fuse into ssdpdadd and
// both would be lost. Separate, joined, plural and shorthand spellings are listed one by one, as
// each is a keyword of its own. A change here reaches the topics on adding drives, the drive write
// cache, device LEDs and the three erase topics.
#define PHYSICAL_DRIVE_WORDS "physical drive drives physicaldrive physicaldrives pd ssdphysicaldrive ssdpd"
// The quotes keep \"array controller\" together as one phrase. Without them the bare word array
// would become a keyword of topics that deal with the controller alone, such as the rebuild
// priority, whose own words do not contain it. The controller settings use this run in front of
// their shorthand and parameter name: the queue depth topic becomes \" controller controllers
// \"array controller\" ctrl qd queuedepth queue depth \". Some entries repeat controller behind
// the run, as the drive write cache topic does, which adds no new word.
#define CONTROLLER_WORDS "controller controllers \"array controller\" ctrl"
// Lists the parameter name redundantcontroller, its shorthand rc, the quoted phrase and the single
// words redundant and redundancy. The bare words controller and ctrl are not among them, because
// the quotes make \"redundant controller\" one keyword. The three topics that use the run, two on
// preferred paths and one on disabling the redundant controller, therefore name controller and
// ctrl themselves; taking those words out of an entry would remove them from that topic's
// keywords. As with the other runs without outer blanks, the entry provides the separation on both
// sides.
#define REDUNDANT_CONTROLLER_WORDS "redundantcontroller rc \"redundant controller\" redundant redundancy"
// Used by the five topics on selective storage presentation, in each of them behind the controller
// and logical drive runs with two blanks between the runs. The words selective, storage and
// presentation are not quoted, so they are three keywords and not one phrase; storage is also a
// keyword of the enclosure topic, which makes it a word shared by two subjects. The five topics
// differ in what follows: on and off for the switch, mask and unmask for the masking, adapter and
// connection words where an identifier is involved, and the show words for the display.
#define PRESENTATION_WORDS "hide ssp acl selective storage presentation grant deny access"
// Shared by the topics on the configuration display, the status display and the ssp display; the
// status topic, for example, becomes \" show display print status \". All three have show as their
// command, and the command is searched like the keywords, so what the run really contributes is
// display and print. The show topic found by tape words and the one on ssdinfo do not use it, and
// therefore do not carry these two words. Whoever adds another show topic has to decide whether
// the general words should lead to it too.
#define SHOW_WORDS "show display print"
// A piece of display text for the syntax field: the # signs are placeholders for the reader, and
// nothing in this table interprets them. It follows \"drives=\" or \"spares=\" directly, and the
// entry adds what else is accepted there, such as allunassigned when adding or none when modifying
// spares. The optional first part stands for the three-part form, so 1:4 fits the two-part pattern
// and 2e:1:5 the three-part one, and a hyphen joins the two ends of a range, as in 1:4-1:8. One
// edit changes the syntax of the create, add, modify, remove and heal topics together.
#define DRIVE_RANGE "[#:]#:#,[#:]#:#,[#:]#:#-[#:]#:#]"
// Placed in the middle of the descriptions of five modify topics, those on replacing drives, on
// spares, on both together and on the two kinds of move. The text has no blank at either end: the
// piece before it ends in one, as in \"... spares on an array. \", and a piece after it starts
// with one, as in \" Moving an array ...\". Leaving out either blank would glue two sentences
// together. The create topic words the same explanation itself, so a change of the address forms
// has to be made there as well.
#define DRIVE_LOCATION_SENTENCES                                                                                       \
    "#:# is SCSI port:id or box:bay, depending on controller type. Some controllers may also support port:box:bay."
// Target text of the two show topics with config, one found by the show words and one by the tape
// words. It begins in lower case because body() puts \" The target \" in front, so the printed
// sentence reads \"The target can be any valid device except when using ...\". The description
// before it ends in a full stop without a blank, and the blank that opens the inserted words
// separates the two. The blanks at the ends of the literal pieces matter in the same way: without
// the one after the, the next piece would give thespecified.
#define SHOW_TARGET                                                                                                    \
    "can be any valid device except when using the \"config\" or \"ssdinfo\" parameter. In these cases, the "          \
    "specified target must be a controller."
// Description of the same two topics, kept once so that both explain the command alike. If a list
// holds both topics, searchHelpTopics() prints the text twice, since it writes every topic it is
// given and does not compare them. The definition runs over several lines by means of backslashes,
// which have to be the last character of their line. A line comment must not be put between the
// pieces: lines are joined before comments are removed, so it would swallow the rest of the text.
// The macro ends without a line feed, which lets the target sentence follow directly.
#define SHOW_DESCRIPTION                                                                                               \
    "The show command outputs information about the specified device. To force a more detailed and verbose output, " \
    "specify the \"detail\" parameter. To see the configuration, which includes the targeted device along with all "  \
    "of the devices that it aggregates, specify the \"config\" parameter."
// Goes behind the prefix that syntaxLine() builds from the command show, so the line starts
// \"<target> show [config] [detail] | ...\"; the text must not repeat the command or the target.
// The bar in the middle separates two alternatives: config and detail on one side, ssdinfo with
// detail or summary on the other. That matches the target text of these topics, which names config
// and ssdinfo as the parameters that need a controller. The ssdinfo topic itself has the longer
// command \"show ssdinfo\" and therefore keeps just \"[detail|summary]\" as its syntax.
#define SHOW_SYNTAX "[config] [detail] | [ssdinfo] [detail|summary]"
// Target text for controller settings that depend on the hardware: write caching without a
// battery, waiting for cache room, surface analysis notification and RAID 1 write buffering. The
// descriptions of these four topics end in two line feeds, so body() produces an empty line and
// then \" The target can be any valid controller which supports this feature.\", where the other
// controller topics mostly run on in the same line. Settings without this restriction use the
// shorter \"can be any valid controller.\" in their entries, so the choice between the two texts
// is a statement about the feature.
#define SUPPORTING_CONTROLLER "can be any valid controller which supports this feature."
// Forms the complete keyword text of the topics that clear, show and set the implicit target,
// which is why it brings its own closing blank while the runs above leave blanks to the entry. The
// word set also opens the view and exit on error runs, and target is the command of those topics
// too; implicit is the word that belongs to this group alone. The word clear is not listed,
// although one of the three topics describes \"clear target\", so that topic is found under the
// same words as its two neighbours.
#define IMPLICIT_TARGET_WORDS "set implicit target "
// Complete keyword text of the two view topics, one for setting the view and one for showing it.
// Both have the command \"target\", so their syntax is printed as stored: \"set
// [view=logical|physical]\" and \"show view\". With set as the command, the first would instead
// get the prefix \"<target> set \", which would be wrong for a command that takes no target. Their
// target text is empty for the same reason, so no target sentence follows the description. Since
// the keywords are equal, the topics differ for a reader only in their printed texts.
#define VIEW_WORDS "set view "
// Complete keyword text of the two topics on leaving the application after an error. The three
// words exit, on and error stand beside the joined parameter name exitonerror and its shorthand
// eoe, so the setting can be looked up in the spelling of a sentence, of the parameter or of the
// abbreviation. The shorthand has to stay in step with the line \"eoe  = exitonerror\" in the
// table of abbreviations, which is separate text; nothing connects the two. As with the view, both
// topics use the command \"target\" and show their syntax without a placeholder.
#define EXIT_ON_ERROR_WORDS "set exit on error exitonerror eoe "
// Complete keyword text of the two topics on SEPs, with a blank at both ends, so entries use it
// without adding anything. The topics need different commands: the one on the configuration mode
// has modify and prints behind \"<target> modify \", while the one for showing has an empty
// command, because its syntax \"[ all | sepid ] show\" places the command word after the
// selection. Moving show into the command field there would print it in front of the selection and
// turn the order of the words around.
#define SEP_WORDS " sep cn configurationmode configuration mode zone zoning sep "
// Complete keyword text of two topics, the replacement of an array's drives and the replacement of
// drives together with spares. Between them in the table stands the topic for spares alone, which
// has spares in place of drives and lacks replace, so it spells out its own words. Because the two
// topics share their keywords, one should not be dropped as a duplicate of the other: the first
// offers only the drives parameter, the second drives and spares in one command. The closing blank
// is part of the run, and the entries add none.
#define ARRAY_DRIVES_WORDS "array shared manage drives management replace "

// Order matters twice. The topics are appended in table order, so moving an entry moves it in the
// resulting list; and within an entry the designated initializers have to follow the order of the
// members, or the compiler rejects them. An entry must name all six members: an omitted one
// becomes a null pointer, which still compiles but cannot be turned into a string later, so a
// field without text is written as \"\". Pieces of one text are joined without a comma, and each
// needs its own blank or line feed at the seam.
constexpr HelpTopicText CATALOGUE[] = {
    // Adding drives and spares.
    {.keywords = " " PHYSICAL_DRIVE_WORDS " add shared spare expand array spares modifyparitygroups sparetype ",
     .description =
         "The add command adds a physical drive or spare to the specified array or logical drive. Adding physical "
         "drives is the same as expanding an array. The forced parameter represses the warning message prompts.\n"
         "The sparetype keyword allows the user to specify the spare type as dedicated or autoreplace. The default "
         "is dedicated. A dedicated spare temporarily takes over for a failed drive and can be shared between "
         "arrays. An autoreplace spare replaces a failed drive and cannot be shared between arrays.\n",
     .examples = "controller slot=5 array A add drives=1:1-1:5\n"
                 "controller slot=5 array A add drives=1:1,1:2,1:3\n"
                 "controller slot=5 array A add spares=allunassigned sparetype=autoreplace\n"
                 "controller slot=5 array A add spares=2e:1:5 spareactivationmode=predictive\n"
                 "ctrl slot=5 logicaldrive 1 add drives=1:8\n"
                 "controller slot=5 array A add drives=1:1,1:2,1:3 modifyparitygroups=yes\n"
                 "controller slot=1 array A add spares=1e:1:5 sparetype=dedicated\n"
                 "controller slot=1 array A add spares=1e:1:5 sparetype=autoreplace",
     .target = "can be any valid individual array or logical drive target.",
     .command = "add",
     .syntax = "[drives=" DRIVE_RANGE ",...|allunassigned]\n"
               "[spares=" DRIVE_RANGE ",...|allunassigned]\n"
               "[sparetype=dedicated|autoreplace]\n"
               "[modifyparitygroups=yes|no][forced]"},
    // Logical-drive caching.
    {.keywords = " " LOGICAL_DRIVE_WORDS
                 " \"array accelerator\" array accelerator arrayaccelerator aa cache ratio cacheratio caching ",
     .description = "Enables or disables the caching for a given logical drive.",
     .examples = "controller slot=3 logicaldrive 2 modify arrayaccelerator=enable\n"
                 "controller slot=3 logicaldrive 2 modify caching=enable",
     .target = "can be any valid logical drive target on a controller that supports caching management.",
     .command = "modify",
     .syntax = "[arrayaccelerator=enable|disable]|[caching=enable|disable]"},
    // Cache ratio.
    {.keywords = " " CONTROLLER_WORDS
                 " cr cache ratio cacheratio arrayaccelerator \"array accelerator\" caching ",
     .description =
         "Sets the cache ratio for the controller. The first # is the read cache %. The second # is the write cache %.",
     .examples = "controller slot=1 modify cacheratio=25/75",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[cacheratio=#/#|?]"},
    // Chassis name.
    {.keywords = " " CONTROLLER_WORDS " ch box boxname chassis name chassisname \"raid array id\"",
     .description = "Sets the chassis name of the controller. If the chassis name has a space character in it, the "
                    "chassis name needs to be enclosed in double quotes, e.g., chassisname=\"Free Bird\". Reset the "
                    "back to the default by specifing chassisname=\"\".",
     .examples = "controller serialnumber=P21DA2322S modify chassisname=\"Lab B\"",
     .target = "can be any valid controller target that supports a chassis name.",
     .command = "modify",
     .syntax = "[chassisname=\"ABC\"]"},
    // Preferred path by chassis slot.
    {.keywords = " " REDUNDANT_CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS
                 " chs preferred path controller ctrl preferredpathmode preferredpath chassisslot chassis active "
                 "activeactive ",
     .description = "Specifies the preferred path logical drives that map to a given controller supporting active "
                    "active redundancy. The preferred path mode must be set to manual for the controllers to be "
                    "forced to use only their preferred logical drive paths. The chassis slot keyword is only "
                    "available on redundant controllers. The chassis slot numbers can be seen with the show command "
                    "on a controller that supports redundant controllers.",
     .examples = "controller ch=\"lab 3\" ld 1 modify chassisslot=1",
     .target = "can be any valid logical drive on a controller that supports active active redundancy.",
     .command = "modify",
     .syntax = "[chassisslot=#|?]"},
    // Preferred path mode.
    {.keywords = " " REDUNDANT_CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS
                 " chs preferred path controller ctrl preferredpathmode preferredpath chassisslot chassis active "
                 "activeactive ",
     .description = "If preferred path mode is set to manual, all I/O traffic to the logical drive(s) will be "
                    "directed through the preferred controller for that logical drive. Setting the preferred path "
                    "mode to automatic allows the storage system to change the preferred path to logical drives "
                    "based on host I/O patterns.",
     .examples = "ctrl chassisname=\"Lab B\" modify preferredpathmode=manual",
     .target = "can be any valid controller that supports redundant controllers.",
     .command = "modify",
     .syntax = "[preferredpathmode=automatic|manual|?]"},
    // Creating a logical drive or a logical drive cache.
    {.keywords = " " LOGICAL_DRIVE_WORDS
                 " max boot create array size type drives raid stripsize stripesize sectors arrayaccelerator caching "
                 "drivetype parity paritygroup numberparitygroup parityinitializationmethod rapid ",
     .description =
         "\n"
         "[type=] The type parameter specifies the device type that is being created. Logical drive (type=ld) and "
         "logical drive cache (type=ldcache) are the only device types supported at this time.\n"
         "\n"
         "[drives=] Specifies the physical drives to be used to create a logical drive on a new or an existing "
         "array. If all the specified drives are unassigned, a new array is created with a new logical drive on it. "
         "If all the specified drives are assigned to an existing array, a new logical drive is created on that "
         "array. #:# is port:id or box:bay, depending on the controller. Some controllers also support port:box:bay "
         "and use the #:#:# syntax. The all and allunassigned keywords both target all physical drives that are not "
         "currently assigned to an array.\n"
         "\n"
         "[raid=] Specifies the RAID level of the logical drive. If not specified, the default is the highest RAID "
         "level possible. The RAID levels available depend on the number of drives specified with the drives= "
         "parameter. For example, RAID 1 is only available when two drives are selected, while RAID 1+0 is shown "
         "when 4 or more drives are selected.\n"
         "\n"
         "[size=] Specifies the size of the logical drive in implied units of MB. The options are min, max, maxmbr "
         "or a number. If not specified, the default is the maximum size possible.\n"
         "\n"
         "[stripsize=] Specifies the strip size of the logical drive in implied units of KB.\n"
         "\n"
         "[sectors=] Specifies the sectors per track of the logical drive. If not specified, the default is 32. Not "
         "supported for the logical drive cache type.\n"
         "\n"
         "[arrayaccelerator=]|[caching=] Either parameter sets the cache state of the logical drive. If not "
         "specified, the default is enable. Not supported for the logical drive cache type.\n"
         "\n"
         "[drivetype=] Specifies the drive interface type. When all physical drives are selected and several drive "
         "types are present, the desired drive type must be specified. Mixed drives are not allowed on the same "
         "array or logical drive. When all the drives of a controller are of one type, this parameter is not "
         "needed.\n"
         "\n"
         "[numberparitygroups=] Specifies the number of parity groups. Only valid for RAID 50/60 logical drives.\n"
         "\n"
         "[parityinitializationmethod=]  RAID levels that use parity (RAID 5, RAID 6 (VLQ), RAID 50 and RAID 60) "
         "require their parity blocks to be initialized to valid values. Valid parity data is required for enhanced "
         "data protection through background surface scan analysis and for higher performance write operations. "
         "Two methods are available, default and rapid:\n"
         "The default method initializes the parity blocks in the background while the logical drive is available "
         "to the operating system.\n"
         "The Rapid Parity Initialization method overwrites both the data and parity blocks in the foreground; the "
         "logical drive stays invisible and unavailable to the operating system until the initialization "
         "completes.\n"
         "Note: Rapid Parity Initialization is only available in supported controllers and in arrays composed of "
         "supported physical drives.\n"
         "\n"
         "For the logical drive cache, the datald parameter MUST be specified. The [datald=] parameter specifies "
         "the number of the existing data logical drive to associate with the newly created cache logical drive.",
     .examples = "ctrl slot=1 create type=ld drives=1:1,1:2,1:3,1:5 raid=6\n"
                 "ctrl slot=1 create type=ld drives=1:1-1:6,1:9,1:10-1:12 raid=6\n"
                 "ctrl slot=1 create type=ld drives=all drivetype=parallelscsi\n"
                 "controller slot=5 array A create type=ld raid=5 size=1000\n"
                 "controller slot=1 array C create type=ld raid=1 stripsize=32\n"
                 "ctrl slot=1 create type=ld drives=1:1,1:2,1:3,1:5 raid=?\n"
                 "ctrl slot=1 create type=ld drives=1:1,1:2,1:3,1:5 stripsize=?\n"
                 "ctrl slot=1 create type=ld drives=1:1,1:2,1:3,1:5 raid=1+0 stripsize=?\n"
                 "ctrl slot=1 create type=ld drives=1:1,1:2 raid=1 size=?\n"
                 "ctrl slot=1 create type=ld drives=1:1,1:2,1:3,1:5 raid=1+0 sectors=?\n"
                 "ctrl slot=1 create type=ldcache drives=1i:1:1,1i:1:2 datald=1 size=1024\n"
                 "ctrl slot=1 array B create type=ldcache datald=2 size=1024",
     .target = "can be a controller or an array in the system.",
     .command = "create",
     .syntax = "[type=ld|ldcache]\n"
               "[drives=" DRIVE_RANGE ",...|all|allunassigned]\n"
               "[raid=0|1|1adm|1+0|1+0adm|5|50|6|60|?]\n"
               "[size=#|min|max|maxmbr|?]\n"
               "[stripsize=8|16|32|64|128|256|512|1024|default|?]\n"
               "[sectors=32|63|?]\n"
               "[arrayaccelerator=enable|disable|?]|[caching=enable|disable|?]\n"
               "[drivetype=sas|satalogical|sata|saslogical|parallelscsi|ss_sas|ss_sata|?]\n"
               "[numberparitygroups=#|?]\n"
               "[parityinitializationmethod=default|rapid]\n"
               "[datald]=#\n"},
    // Deletion.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS
                 " kill delete remove array take off disconnect clear configuration ",
     .description = "The delete command deletes part of an existing configuration.",
     .examples = "controller slot=5 delete\n"
                 "controller slot=5 array A delete forced\n"
                 "controller slot=1 logicaldrive 2 delete",
     .target = "can be any valid individual controller, array or logical drive target. If the forced parameter is "
               "not present, the user will be prompted before deletion. If the forced parameter is present there "
               "will be no prompt. \n"
               "NOTE: Deleting the last logical drive in an array will cause the array to be deleted as well. \n"
               "WARNING: Deleting an array can cause other array letters to become renamed. E.g. Deleting array A "
               "from arrays A,B,C will result in two remaining arrays A,B not B,C.",
     .command = "delete",
     .syntax = "[forced]"},
    // Disabling the redundant controller.
    {.keywords = " " REDUNDANT_CONTROLLER_WORDS "  disable standby controller ctrl active activeactive ",
     .description = "Disables the redundant controller. The redundant controller cannot be re-enabled.",
     .examples = "controller ch=\"lab4\" modify redundantcontroller=disable",
     .target = "can be any valid controller that has an enabled redundant controller.",
     .command = "modify",
     .syntax = "[redundantcontroller=disable]"},
    // Drive write cache.
    {.keywords = " " PHYSICAL_DRIVE_WORDS "  " CONTROLLER_WORDS " dwc controller ",
     .description = "Enables or disables the physical drive write cache for the controller.",
     .examples = "ctrl sn=P21DA2322S modify drivewritecache=enable",
     .target = "can be any valid controller target that supports drive write cache.",
     .command = "modify",
     .syntax = "[drivewritecache=enable|disable|?] [forced]"},
    // Expand priority.
    {.keywords = " " CONTROLLER_WORDS " ep high medium low expand priority expandpriority ",
     .description = "Sets the expand priority for the controller.",
     .examples = "controller slot=5 modify expandpriority=low",
     .target = "can be any valid individual controller target.",
     .command = "modify",
     .syntax = "[expandpriority=high|medium|low|?]"},
    // Extending a logical drive.
    {.keywords = " " LOGICAL_DRIVE_WORDS " extend size ",
     .description = "Extends the logical drive to the specified size. The implied units are MB. max will extend the "
                    "logical drive to its maximum size. maxmbr will extend to the maximum size the master partition "
                    "table allows.",
     .examples = "controller slot=1 logicaldrive 1 modify size=12000",
     .target = "can be any valid logical drive.",
     .command = "modify",
     .syntax = "[size=#|min|max|maxmbr|?] [forced]"},
    // The forced parameter.
    {.keywords = "forced force repress ignore warning messages ",
     .description = "Certain commands produce warning prompt(s) that require user input. The forced parameter "
                    "represses the warning prompt(s).",
     .examples = "ctrl slot=3 array A delete forced",
     .target = "can be any valid device that supports the forced parameter.",
     .command = "<command>",
     .syntax = "[parameters] [forced]"},
    // Device LEDs.
    {.keywords = " " LOGICAL_DRIVE_WORDS "  " PHYSICAL_DRIVE_WORDS "  " CONTROLLER_WORDS
                 " identify device show blink led lights array ",
     .description = "Flashes specified device's LEDs. An optional duration parameter may be specified. Range is "
                    "from 1 to 86400 seconds. Default is 3600.",
     .examples = "controller slot=1 array B modify led=on\n"
                 "controller slot=1 array B modify led=on duration=600",
     .target = "can be any valid individual device target.",
     .command = "modify",
     .syntax = "[led=on|off][duration=1-86400]"},
    // Replacing an array's drives.
    {.keywords = ARRAY_DRIVES_WORDS,
     .description = "Specifies the drives to be used for replace existing drives on an array. " DRIVE_LOCATION_SENTENCES
                    " Moving an array to a different drive type is now supported.",
     .examples = "controller slot=5 array A modify drives=1:4-1:8",
     .target = "can be any valid individual array or logicaldrive target.",
     .command = "modify",
     .syntax = "[drives=" DRIVE_RANGE ",...]"},
    // An array's spares.
    {.keywords = "array shared manage spares management ",
     .description = "Specifies the drives to be used for spares on an array. " DRIVE_LOCATION_SENTENCES,
     .examples = "controller slot=5 array A modify spares=1:2-1:7",
     .target = "can be any valid individual array or logicaldrive target.",
     .command = "modify",
     .syntax = "[spares=" DRIVE_RANGE ",...|none]"},
    // Replacing drives and spares together.
    {.keywords = ARRAY_DRIVES_WORDS,
     .description = "Specifies the drives to be used to replace drives and spares on an array (Drive Movement). "
                    DRIVE_LOCATION_SENTENCES,
     .examples = "controller slot=5 array A modify drives=1:4-1:8 spares=1:2-1:7",
     .target = "can be any valid individual array or logicaldrive target.",
     .command = "modify",
     .syntax = "[drives=" DRIVE_RANGE ",...]          [spares=" DRIVE_RANGE ",...|none]"},
    // Moving a logical drive.
    {.keywords = "logicaldrive ld move newarray ",
     .description = "Specifies an existing array to move the targeted logical drive to, or specifies the drives to be "
                    "used to create an array. " DRIVE_LOCATION_SENTENCES
                    " The number of physical drives in the new array must be the same as the number of physical "
                    "drives of the current array that the logical drive belongs to.  In combination with the "
                    "'drives=?' option, the 'drivetype=' option can be used to query the available drives by drive "
                    "type.",
     .examples = "controller slot=5 ld 1 modify newarray=C\n"
                 "controller slot=5 logicaldrive 2 modify drives=1:4-1:8\n"
                 "controller slot=5 ld 1 modify drives=? drivetype=sas",
     .target = "can be any valid individual logicaldrive target.",
     .command = "modify",
     .syntax = "[newarray=]|[drives=" DRIVE_RANGE ",...]"},
    // Moving or replacing an array's drives.
    {.keywords = "array move drives ",
     .description = "Specifies to move/replace one or all of the drive(s) of an existing array. " DRIVE_LOCATION_SENTENCES
                    "  In combination with the 'drives=?' option, the 'drivetype=' option can be used to query the "
                    "available drives by drivetype. Mixing of drive types is NOT allowed.",
     .examples = "controller slot=5 array A modify drives=1:4-1:8 modifyparitygroups=yes\n"
                 "controller slot=5 array A modify drives=? drivetype=ss_sas\n"
                 "controller slot=5 array A modify drives=1:4-1:8 modifyparitygroups=yes",
     .target = "can be any valid individual array target.",
     .command = "modify",
     .syntax = "[drives=" DRIVE_RANGE ",...][modifyparitygroups=yes|no]"},
    // RAID level and strip size.
    {.keywords = " " LOGICAL_DRIVE_WORDS " migrate migration raid strip stripe size stripesize stripsize ",
     .description = "Migrates the specified logical drive to the desired raid level and/or strip size. The implied "
                    "units of stripsize are KB.",
     .examples = "controller wwn=W4348483984 logicaldrive 1 modify raid=1 stripsize=64",
     .target = "can be any valid logical drive.",
     .command = "modify",
     .syntax = "[raid=0|1|1adm|1+0|1+0adm|5|50|6|60|?]           [stripsize=8|16|32|64|128|256|512|1024|default|?]"},
    // Rebuild priority.
    {.keywords = " " CONTROLLER_WORDS " rp high medium low controller rebuild priority rebuildpriority ",
     .description = "Sets the rebuild priority for the controller.",
     .examples = "controller slot=5 modify rebuildpriority=high",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[rebuildpriority=high|medium|low|?]"},
    // Re-enabling a failed logical drive.
    {.keywords = " " LOGICAL_DRIVE_WORDS " reenable failed ",
     .description = "Re-enables a failed logical drive. Re-enabling the selected logical drive will allow the logical "
                    "drive to be used again. Any previously existing data on the logical drive may not be valid or "
                    "recoverable. The forced parameter represses the warning prompt.",
     .examples = "controller slot=1 ld 1 modify reenable",
     .target = "can be any valid logical drive.",
     .command = "modify",
     .syntax = "[reenable] [forced]"},
    // Removing drives.
    {.keywords = "array kill remove shared drive drives ",
     .description = "Provided the feature is available on the targeted controller, the remove command will allow you "
                    "to remove one or more drives from a specified array.",
     .examples = "ctrl slot=3 array A remove drives=1:6,1:10-1:13\n"
                 "ctrl slot=3 array A remove drives=1:10,1:11,1:12,1:13\n"
                 "ctrl slot=3 array A remove drives=1:6,1:10-1:13 modifyparitygroups=yes",
     .target = "can be any valid array.",
     .command = "remove",
     .syntax = "[drives=" DRIVE_RANGE "\n"
               "[modifyparitygroups=yes|no]"},
    // Removing spares.
    {.keywords = "array kill remove shared spare spares shrink ",
     .description = "The remove command allows you to remove one or more spares from a specified array.",
     .examples = "ctrl slot=3 array A remove spares=1:6,1:10-1:13\n"
                 "ctrl slot=3 array A remove spares=1:10,1:11,1:12,1:13\n"
                 "ctrl slot=3 array A remove spares=all",
     .target = "can be any valid array.",
     .command = "remove",
     .syntax = "[spares=" DRIVE_RANGE ",...|all]"},
    // Rescan.
    {.keywords = " " CONTROLLER_WORDS " rescan system refresh ",
     .description = "The rescan command detects newly added controllers.",
     .examples = "rescan",
     .target = "does not need to be specified for this operation because rescan operates at the top level to "
               "discover new controllers.",
     .command = "rescan",
     .syntax = ""},
    // Show, with config and detail.
    {.keywords = " " SHOW_WORDS " config layout detail verbose",
     .description = SHOW_DESCRIPTION,
     .examples = "ctrl ch=\"lab 3\" show config detail",
     .target = SHOW_TARGET,
     .command = "show",
     .syntax = SHOW_SYNTAX},
    // Show status.
    {.keywords = " " SHOW_WORDS " status ",
     .description = "Displays the status information for the specified device(s).",
     .examples = "ctrl all show status",
     .target = "can be any valid device.",
     .command = "show",
     .syntax = "[status]"},
    // Shorthand.
    {.keywords = "shorthand short hand abbreviations shortcut abbreviation ",
     .description = "Shorthand symbols can be used wherever regular target and command keywords are used in order to "
                    "save keystrokes.",
     .examples = "aa   = arrayaccelerator\n"
                 "ai   = adapterid\n"
                 "all  = allunassigned\n"
                 "ca   = caching\n"
                 "ch   = chassisname (a.k.a. boxname or raidarrayid)\n"
                 "chs  = chassisslot\n"
                 "cm   = configurationmode\n"
                 "cn   = connectionname\n"
                 "cp   = ctrlpath\n"
                 "cr   = cacheratio\n"
                 "cs   = consolidatespace\n"
                 "csn  = chassisserialnumber\n"
                 "ctrl = controller\n"
                 "dpo  = degradedperformanceoptimization\n"
                 "dwc  = drivewritecache\n"
                 "dt   = drivetype\n"
                 "enc  = enclosure\n"
                 "ep   = expandpriority\n"
                 "es   = elevatorsort\n"
                 "irp  = inconsistencyrepairpolicy\n"
                 "ld   = logicaldrive\n"
                 "mnpd = mnpdelay\n"
                 "nbwc = nobatterywritecache\n"
                 "pd   = physicaldrive\n"
                 "pim  = parityinitializaitonmethod\n"
                 "ppm  = preferredpathmode\n"
                 "ppto = postprompttimeout\n"
                 "ps   = parallelscsi\n"
                 "qd   = queuedepth\n"
                 "r1wb = raid1writebuffering\n"
                 "rp   = rebuildpriority\n"
                 "rc   = redundantcontroller\n"
                 "saen = surfaceanalysiseventnotify\n"
                 "sam  = spareactivationmode\n"
                 "sp   = surfacescanpriority\n"
                 "ssd  = surfacescandelay\n"
                 "ssdpd  = ssdphysicaldrive\n"
                 "ssm  = surfacescanmode\n"
                 "sss  = surfacescanschedule\n"
                 "sn   = serialnumber\n"
                 "ss   = stripsize\n"
                 "td   = tapedrive\n"
                 "wfcr = waitforcacheroom\n"
                 "eoe  = exitonerror\n",
     .target = "",
     .command = "target",
     .syntax = ""},
    // Show, found by the tape-drive words.
    {.keywords = "tape td tapedrive ",
     .description = SHOW_DESCRIPTION,
     .examples = "ctrl ch=\"lab 3\" show config detail",
     .target = SHOW_TARGET,
     .command = "show",
     .syntax = SHOW_SYNTAX},
    // Host mode of an adapter id.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS "  " PRESENTATION_WORDS
                 " adapterid adapter id connectionname connection name acl hostmode host mode ",
     .description = "Changes the host mode for a specified adapter id or chassis name. To set a host mode, a "
                    "connection name must already exist.",
     .examples = "ctrl chassisname=\"Lab B\" modify ai=P44940LDAORS4F hostmode=Windows",
     .target = "can be any valid controller target supporting hostmodes.",
     .command = "modify",
     .syntax = "[adapterid|connectionname=#] [hostmode=\"ABC\"|?]"},
    // Connection name of an adapter id.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS "  " PRESENTATION_WORDS
                 " adapterid adapter id connectionname connection name ",
     .description = "Changes the connection name for a specified adapter id. The connection name can be reset back "
                    "to the default by specifing connectionname=\"\".",
     .examples = "controller ch=\"Lab1\" modify adapterid=P44940LDAORS4F connectionname=\"XP\"",
     .target = "can be any valid controller target supporting ssp.",
     .command = "modify",
     .syntax = "[adapterid=#] [connectionname=\"ABC\"]"},
    // Show ssp.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS "  " PRESENTATION_WORDS "  " SHOW_WORDS " ",
     .description = "Displays the ssp information for the specified controller.",
     .examples = "ctrl ch=\"lab 3\" show ssp",
     .target = "can be any valid controller that supports ssp.",
     .command = "show",
     .syntax = "[ssp]"},
    // Selective storage presentation on or off.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS "  " PRESENTATION_WORDS " on off forced ",
     .description = "Turn SSP on or off.",
     .examples = "ctrl chassisname=\"Lab B\" modify ssp=on",
     .target = "depends on whether your controller supports controller or logical drive centric SSP. For "
               "controller centric SSP, specify the controller. For logical drive centric SSP, specify the logical "
               "drive. To determine what type of SSP you have, use the show command on a controller target "
               "supporting SSP.",
     .command = "modify",
     .syntax = "[ssp=on|off] [forced]"},
    // Masking and unmasking.
    {.keywords = " " CONTROLLER_WORDS "  " LOGICAL_DRIVE_WORDS "  " PRESENTATION_WORDS
                 " mask unmask forced adapterid adapter id connectionname connection name ",
     .description = "Mask/unmask specified adapter id's or connection names for SSP. SSP must be enabled before "
                    "mask/unmask can be set. To view available adapter id and connection name options, see the show "
                    "ssp command. # is the adapter id or connection name.",
     .examples = "ctrl chassisname=\"Lab B\" ld 1 modify unmask=P44940LDAORS4F,P42ASDASASDKHA",
     .target = "can be any valid logical drive.",
     .command = "modify",
     .syntax = "[mask|unmask=#,#,...|all] [forced]"},
    // The diagnostic report.
    {.keywords = " " CONTROLLER_WORDS "  diag ",
     .description = "The diag command outputs diagnostic information about a specified controller or all controllers "
                    "on the system.\n"
                    "\n"
                    "The file= keyword must be used. It designates the target file in which the diagnostic "
                    "information is saved.\n"
                    "\n"
                    "[ris=on|off] The RIS information is always included. The off value is provided for backward "
                    "compatibility and is ignored.\n"
                    "\n"
                    "[ssdrpt=on|off] Generates the VantisSSD Wear Gauge Report. The default is off.\n"
                    "\n"
                    "[xml=on|off] Outputs the diagnostic information as formatted XML. The off value is provided "
                    "for backward compatibility and is ignored.\n"
                    "\n"
                    "[zip=on|off] Compresses the output into a zip file. The user should make sure that the file "
                    "name given with file= has a .zip extension. The default is compressed output. The off value is "
                    "provided for backward compatibility and is ignored. \n"
                    "\n"
                    "  ",
     .examples = "ctrl all diag file=c:\\allcontrollers.zip\n"
                 "ctrl slot=4 diag file=c:\\ctrl_slot4.zip\n"
                 "ctrl ch=\"mybox\" diag file=myboxssd.zip ssdrpt=on",
     .target = "can be a specific controller or all controllers.",
     .command = "diag",
     .syntax = "<file=filename> [ris=on|off] [ssdrpt=on|off] [xml=on|off] [zip=on|off]\n"},
    // Surface scan delay.
    {.keywords = " " CONTROLLER_WORDS " ssd surfacescandelay surface scan delay ",
     .description = "Sets the surface scan delay for the controller, where # is between 1 and 30 seconds. A value of "
                    "0 will disable the feature, causing the surface scan mode to be set to Disabled.\n",
     .examples = "controller slot=1 modify surfacescandelay=20\n"
                 "ctrl slot=3 modify ssd=0\n",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[surfacescandelay=0|1..30|?]"},
    // Surface scan mode.
    {.keywords = " " CONTROLLER_WORDS " ssm surfacescanmode surfacescandelay surface scan mode delay ",
     .description = "Sets the surface mode for the controller. Can be disable, high, or idle.  If idle is specified, "
                    "a surface scan delay value must also be specified\n",
     .examples = "controller slot=1 modify surfacescanmode=high\n"
                 "controller slot=1 modify surfacescanmode=disable\n"
                 "controller slot=1 modify surfacescanmode=idle surfacescandelay=3",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[surfacescanmode=disable|idle|high|?]"},
    // Clearing the implicit target.
    {.keywords = IMPLICIT_TARGET_WORDS,
     .description = "Clears the implicit target. After this call, <target> must be entered upon every command as "
                    "usual.",
     .examples = "clear target",
     .target = "",
     .command = "target",
     .syntax = "clear target"},
    // Showing the implicit target.
    {.keywords = IMPLICIT_TARGET_WORDS,
     .description = "Shows the contents of the implicit target.",
     .examples = "show target",
     .target = "",
     .command = "target",
     .syntax = "show target"},
    // Setting the implicit target.
    {.keywords = IMPLICIT_TARGET_WORDS,
     .description = "The target command allows you to set the <target> once and implicitly use it without having to "
                    "enter it again. When the underlying target identifier changes or the hardware physically "
                    "disappears, the implicit target has to be set again with \"set target\" before it can be used. "
                    "For example, after \"set target ctrl ch=abc\" has been entered and the chassis name is later "
                    "changed to xyz, the command \"set target ch=xyz\" is needed before implicit targeting works "
                    "without an error message. This command is not supported outside the ZAM CLI console. The "
                    "implicit target is used only when no <target> is entered.",
     .examples = "set target ctrl slot=3",
     .target = "can be any valid device.",
     .command = "target",
     .syntax = "set target <target>"},
    // The form of a target.
    {.keywords = "serialnumber chassisname slot all allunassigned # chassisserialnumber wwn world wide name target "
                 "device nonvt ",
     .description = "<target> is of format:\n"
                    "   [controller all|slot=#|wwn=#|chassisname=\"AAA\"|\n"
                    "      serialnumber=#|chassisserialnumber=#|nonvt ]\n"
                    "   [array all|<id>]\n"
                    "   [physicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]\n"
                    "   [logicaldrive all|#]\n"
                    "\n"
                    "all          - All devices will be selected of the specified type\n"
                    "slot         - Controller PCI slot found on internal controllers\n"
                    "wwn          - World Wide Name found on external controllers\n"
                    "chassisname  - User-defined character string supported on external\n"
                    "               controllers that identifies the controller\n"
                    "serialnumber - Controller serial number\n"
                    "chassisserialnumber - Secondary serial number that can be found on\n"
                    "                      external controllers\n"
                    "nonvt         - Non Vantis controllers",
     .examples = "controller all <command> [param[=value]]\n"
                 "controller slot=5 <command> [param[=value]]\n"
                 "controller chassisname=\"Lab C\" <command> [param[=value]]\n"
                 "controller serialnumber=P21DA2322S <command> [param[=value]]\n"
                 "controller chassisserialnumber=9J3CJN71XDCH <command> [param[=value]]\n"
                 "controller wwn=500308B300701011 <command> [param[=value]]\n"
                 "controller slot=1 array all <command> [param[=value]]\n"
                 "controller slot=7 array A <command> [param[=value]]\n"
                 "ctrl slot=1 pd allunassigned <command> [param[=value]]\n"
                 "controller slot=2 logicaldrive all <command> [param[=value]]\n"
                 "controller slot=5 ld 5 <command> [param[=value]]\n"
                 "controller slot=5 physicaldrive 1:5 <command> [param[=value]]\n"
                 "controller slot=5 physicaldrive 1E:2:3 <command> [param[=value]]\n"
                 "controller slot=5 physicaldrive 1:1-1:6 <command> [param[=value]]\n"
                 "controller slot=5 ssdphysicaldrive all show\n"
                 "controller slot=5 ssdpd 1:1-1:6 show\n"
                 "controller nonvt show\n"
                 "controller nonvt show ssdinfo\n",
     .target = "",
     .command = "<command>",
     .syntax = "[param[=value]]"},
    // Setting the view.
    {.keywords = VIEW_WORDS,
     .description = "Allows the user to select whether certain show commands such as \"show config\" and \"pd # "
                    "show\" display the output using a logical or physical view. The logical value displays devices "
                    "by their association with arrays. The physical value displays devices such as physical drives "
                    "by their relationship with their storage enclosures. The default value is logical.",
     .examples = "set view=physical",
     .target = "",
     .command = "target",
     .syntax = "set [view=logical|physical]"},
    // Showing the view.
    {.keywords = VIEW_WORDS,
     .description = "Displays the current view setting.",
     .examples = "show view",
     .target = "",
     .command = "target",
     .syntax = "show view"},
    // Setting exit on error.
    {.keywords = EXIT_ON_ERROR_WORDS,
     .description = "Allows a script to decide whether an error encountered during execution will cause the "
                    "application to exit and return an exit code. The script could then choose the appropriate "
                    "action when an error is encountered.\n"
                    "\n"
                    "The setting can also be invoked from the console as an application switch.\n"
                    "\n"
                    "   Example:  \"stovane -exitonerror\"",
     .examples = "set exitonerror=enable\n"
                 "set eoe=disable",
     .target = "",
     .command = "target",
     .syntax = "set [exitonerror=enable|disable]"},
    // Showing exit on error.
    {.keywords = EXIT_ON_ERROR_WORDS,
     .description = "Displays the current exitonerror setting.",
     .examples = "show exitonerror",
     .target = "",
     .command = "target",
     .syntax = "show exitonerror"},
    // Enclosure processor configuration mode.
    {.keywords = SEP_WORDS,
     .description = "Sets the configuration mode for the SEP.",
     .examples = "controller slot=5 sep 245 modify configurationmode=2",
     .target = "can be any valid SEP.",
     .command = "modify",
     .syntax = "[configurationmode=0|1|2|3|4|5|6|7|?]"},
    // Showing enclosure processors.
    {.keywords = SEP_WORDS,
     .description = "Outputs the SEP information of the controller: all of its SEPs, or the one given by its SEP id.",
     .examples = "ctrl slot=1 sep all show",
     .target = "",
     .command = "",
     .syntax = "[ all | sepid ] show"},
    // Degraded performance optimization.
    {.keywords = " " CONTROLLER_WORDS
                 " dpo degradedperformanceoptimization degraded performance optimization ",
     .description = "Sets the degraded performance setting for the controller.",
     .examples = "controller slot=5 modify dpo=enable",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[degradedperformanceoptimization=disable|enable|?]"},
    // Elevator sort.
    {.keywords = " " CONTROLLER_WORDS " es elevatorsort elevator sort ",
     .description = "Sets the elevator sort for the controller.",
     .examples = "controller slot=5 modify elevatorsort=disable",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[elevatorsort=disable|enable|?]"},
    // Inconsistency repair policy.
    {.keywords = " " CONTROLLER_WORDS " irp inconsistencyrepairpolicy inconsistency repair policy ",
     .description = "Sets the inconsistency repair policy for the controller.",
     .examples = "controller slot=5 modify irp=enable",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[inconsistencyrepairpolicy=disable|enable|?]"},
    // Queue depth.
    {.keywords = " " CONTROLLER_WORDS " qd queuedepth queue depth ",
     .description = "Sets the queue depth for the controller.",
     .examples = "controller slot=5 modify queuedepth=automatic",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[queuedepth=automatic|32|16|8|4|2|?]"},
    // POST prompt timeout.
    {.keywords = " " CONTROLLER_WORDS " ppto postprompttimeout post prompt timeout ",
     .description = "Sets the F1/F2 POST prompt timeout for the controller during system boot.",
     .examples = "controller slot=5 modify postprompttimeout=15",
     .target = "can be any valid Vantis controller.",
     .command = "modify",
     .syntax = "[postprompttimeout=0|1..255|?]"},
    // Monitor and performance delay.
    {.keywords = " " CONTROLLER_WORDS " mnpd mnpdelay mnp delay ",
     .description = "Sets the monitor and performance delay for the controller.",
     .examples = "controller slot=5 modify mnpd=60",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[mnpd=0-1440|?]"},
    // Write caching without a battery.
    {.keywords = " " CONTROLLER_WORDS " nbwc nobatterywritecache no battery write cache ",
     .description = "This option allows write caching to be enabled when a battery/capacitor is not present or fully "
                    "charged. This setting affects all logical drives created on the controller, and at least one "
                    "logical drive must be present before this option is used.\n"
                    "\n"
                    "WARNING: Enabling write caching on a cache module without a fully charged battery/capacitor "
                    "could cause data loss in the event of a power failure.\n"
                    "\n",
     .examples = "controller slot=5 modify nobatterywritecache=enable\n"
                 "ctrl slot=1 modify nbwc=disable",
     .target = SUPPORTING_CONTROLLER,
     .command = "modify",
     .syntax = "[nobatterywritecache=enable|disable|?]"},
    // Re-enabling an erased drive.
    {.keywords = " " LOGICAL_DRIVE_WORDS "  " PHYSICAL_DRIVE_WORDS " enableeraseddrive enable erased drive erase ",
     .description = "Enable the erased drive.",
     .examples = "controller slot=5 physicaldrive 1E:1:1 modify enableeraseddrive",
     .target = "can be any valid physical drive.",
     .command = "modify",
     .syntax = "[enableeraseddrive]"},
    // Drive erase.
    {.keywords = " " LOGICAL_DRIVE_WORDS "  " PHYSICAL_DRIVE_WORDS
                 " erasepattern deleteaftererase pattern delete after erase ",
     .description = "Starts the drive erase process. The [deleteaftererase] option applies only to logical drives "
                    "and is only available for backward compatibility. The logical drive is now ALWAYS deleted after "
                    "the erase is completed.",
     .examples = "controller slot=5 logicaldrive 1 modify erase erasepattern=zero deleteaftererase=yes\n"
                 "   controller slot=5 physicaldrive 1E:1:1 modify erase erasepattern=zero",
     .target = "can be any valid logical or physical drive.",
     .command = "modify",
     .syntax = "[erase erasepattern=zero|random_zero|random_random_zero] [deleteaftererase=yes|no]"},
    // Stopping a drive erase.
    {.keywords = " " LOGICAL_DRIVE_WORDS "  " PHYSICAL_DRIVE_WORDS " stoperase stop erase ",
     .description = "Stops the drive erase process.",
     .examples = "controller slot=5 logicaldrive 1 modify stoperase\n"
                 "controller slot=5 physicaldrive 1E:1:1 modify stoperase\n"
                 "controller slot=5 ssdpd all show\n"
                 "controller slot=5 ssdpd all show detail",
     .target = "can be any valid logical or physical drive.",
     .command = "modify",
     .syntax = "[stoperase]"},
    // Waiting for cache room.
    {.keywords = " " CONTROLLER_WORDS " wfcr waitforcacheroom wait for cache room ",
     .description = "This option causes the controller to always wait for room in the read/write cache when full "
                    "instead of automatically bypassing it in favor of higher performance. Enabling this option "
                    "prevents the RAID 1 inconsistencies that occur whenever the host changes buffer contents during "
                    "write operations. This option may result in lower performance.\n"
                    "\n",
     .examples = "controller slot=3 modify waitforcacheroom=enable\n"
                 "ctrl slot=2 modify wfcr=disable",
     .target = SUPPORTING_CONTROLLER,
     .command = "modify",
     .syntax = "[waitforcacheroom=enable|disable|?]"},
    // Surface analysis event notification.
    {.keywords = " " CONTROLLER_WORDS " saen surfaceanalysiseventnotify surface analysis event notify ",
     .description = "This option allows surface analysis inconsistency event notification and serial debug messages "
                    "to be generated for mirrored volumes.\n"
                    "\n",
     .examples = "ctrl slot=5 modify saen=enable",
     .target = SUPPORTING_CONTROLLER,
     .command = "modify",
     .syntax = "[surfaceanalysiseventnotify=enable|disable|?]"},
    // RAID 1 write buffering.
    {.keywords = " " CONTROLLER_WORDS " r1wb raid1writebuffering raid1 write buffering",
     .description = "This option allows buffering of RAID 1 write requests to prevent inconsistencies that occur "
                    "whenever the host changes buffer contents.\n"
                    "\n",
     .examples = "controller slot=1 modify raid1writebuffering=enable\n"
                 "ctrl slot=5 modify r1wb=disable",
     .target = SUPPORTING_CONTROLLER,
     .command = "modify",
     .syntax = "[raid1writebuffering=enable|disable|?]"},
    // Boot controller.
    {.keywords = " " CONTROLLER_WORDS " bootcontroller boot ",
     .description = "This option sets the boot controller for the system. This option is only avaiable in the "
                    "offline environment.\n"
                    "\n",
     .examples = "controller slot=1 modify bootcontroller=enable",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "[bootcontroller=enable|?]"},
    // Boot volumes.
    {.keywords = " " CONTROLLER_WORDS " bootvolume boot volume primary secondary ",
     .description = "This option is used to designate primary and secondary boot logical volumes from local and "
                    "remote logical volumes discovered by the currently selected controller.  This option is only "
                    "avaiable in the offline environment.\n"
                    "\n",
     .examples = "controller slot=1 ld 1 modify bootvolume=primary",
     .target = "can be any valid logical volume.",
     .command = "modify",
     .syntax = "[bootvolume=primary|secondary|none|?]"},
    // Showing storage enclosures.
    {.keywords = " " CONTROLLER_WORDS " enclosure storage",
     .description = "Outputs the storage enclosure information",
     .examples = "controller slot=5 enclosure all show\n"
                 "controller slot=5 enclosure 4E:1 show detail\n"
                 "controller slot=5 enclosure serialnumber=UAB123456 show status",
     .target = "can be any valid storage enclosure",
     .command = "target",
     .syntax = "enclosure [ all | port:box | serialnumber=xxxx ] show [ detail | status]"},
    // Paging.
    {.keywords = "page pagination paginate",
     .description = "Allows the information to be paginated to fit within the number of rows of the terminal (LINUX "
                    "only).",
     .examples = "stovane -page",
     .target = "",
     .command = "",
     .syntax = "stovane -page"},
    // Version.
    {.keywords = "version ver about ",
     .description = "Displays the current version of the application and other software layers",
     .examples = "version",
     .target = "",
     .command = "",
     .syntax = "version"},
    // Show ssdinfo.
    {.keywords = "show ssdinfo summary detail ",
     .description = "Provides a summary for solid state drives for the specified controller(s)\n",
     .examples = "controller slot=1 show ssdinfo\n"
                 "controller all show ssdinfo\n"
                 "controller all show ssdinfo detail\n"
                 "controller all show ssdinfo summary",
     .target = "can be any valid controller.",
     .command = "show ssdinfo",
     .syntax = "[detail|summary]"},
    // Spare activation mode.
    {.keywords = "show spareactivationmode predictive spare rebuild ",
     .description = "This task allows the user to switch the spare activation mode of the controller from the default "
                    "behavior (activate on failure only) to predictive spare activation and back.\n",
     .examples = "controller slot=1 modify spareactivationmode=predictive\n"
                 "controller slot=1 modify spareactivationmode=failure",
     .target = "can be any valid controller.",
     .command = "modify",
     .syntax = "spareactivationmode=[failure|predictive]"},
    // Read cache size.
    {.keywords = "readcache",
     .description = "Supported in offline mode only for Quolve controllers. Allows the user to set the size of the "
                    "controllers read cache. Note: Memory that is set aside for read caching will not be available "
                    "to the Operating System. A reboot is required for changes to take effect.",
     .examples = "controller slot=0 modify readcache=64",
     .target = "can be any Quolve controller",
     .command = "",
     .syntax = "readcache=[0|64|128|256]"},
    // Automatic configuration.
    {.keywords = "autoconfig",
     .description = "Supported in offline mode only for Quolve controllers. Automatically configures the hard drives "
                    "for the specifed controller. This is only supported if there are between one and six hard "
                    "drives connected to the controller. There also must NOT be any logical drives already "
                    "configured on the controller.",
     .examples = "controller slot=1 autoconfig",
     .target = "can be any Quolve controller",
     .command = "",
     .syntax = "autoconfig"},
    // Cache flush actions.
    {.keywords = "setcache cache disable flush ",
     .description = "Specifies to flush and disable, or flush and enable the cache on one or all controllers.",
     .examples = "controller all setcache action=flushdisable\n"
                 "controller slot=5 setcache action=flushdisable\n"
                 "controller slot=5 setcache action=flushenable",
     .target = "can any valid controller or all controllers.",
     .command = "setcache",
     .syntax = "[action=flushdisable|flushenable]"},
    // Healing an array.
    {.keywords = "heal array ",
     .description = "Specifies an existing array to \"heal\". A list of unassigned drives may be specified to replace "
                    "failed drives in the array. The number of unassigned physical drives must be the same as the "
                    "number of failed physical drives of the specified array.",
     .examples = "controller slot=5 array A heal drives=1:4,1:5\n",
     .target = "can be any valid array target.",
     .command = "heal",
     .syntax = "|[drives=" DRIVE_RANGE ",...]"},
    // Consolidating an array's free space.
    {.keywords = "array consolidatespace consolidate space gap ",
     .description = "The consolidatespace command relocates the logical drives in the array and consolidate all the "
                    "array free space to the end of the array.",
     .examples = "controller slot=1 array A modify consolidatespace",
     .target = "can be any valid array.",
     .command = "modify",
     .syntax = "consolidatespace"},
    // Disabling a physical drive.
    {.keywords = "disablepd disable fail ",
     .description = "Disables (temporarily fails) the specified physical drive until either a hot plug event or a "
                    "reset of the controller.",
     .examples = "controller slot=5 physicaldrive 1E:1:1 modify disablepd",
     .target = "can be any valid physical drive.",
     .command = "modify",
     .syntax = "disablepd [forced]"},
    // Spare type.
    {.keywords = "sparetype dedicated autoreplace ",
     .description = "Sets the sparetype for the array. Can be \"dedicated\" or \"autoreplace\".",
     .examples = "controller slot=5 array A modify sparetype=autoreplace",
     .target = "can be any valid array.",
     .command = "modify",
     .syntax = "sparetype"},
};

// Stops the build when an entry is added or removed without a change to this number, so an entry
// lost in an edit of this long table is noticed at once. Adding one topic means writing 75 here
// and in the message. Being evaluated by the compiler, the check costs nothing at run time and
// needs the table to be an array of known size, which std::size provides. It counts entries only:
// an empty text, a swapped field or two entries with equal keywords pass unnoticed and have to be
// checked by reading.
static_assert(std::size(CATALOGUE) == 74, "the catalogue holds 74 topics");

} // namespace

// Adds to the end of the caller's list and neither clears it nor looks at what it holds, so topics
// already there stay in front. Calling it twice on an empty list gives 148 topics, each of them
// present twice, so it should run once for a list. Appending to a std::list leaves existing
// references and iterators valid. If memory runs out midway, the exception reaches the caller and
// the topics appended up to then remain, so a caller that catches it has to clear the list before
// trying again.
void appendHelpTopicCatalogue(std::list<HelpTopic>& topics)
{
    // Walks the table from front to back by reference, which avoids copying the record of six
    // pointers. No entry is skipped or filtered at this point: topics with an empty command or
    // target are appended like the others, and choosing which topics to show is left to the code
    // that uses the list. The first entry, on adding drives, therefore comes directly behind
    // whatever the list held before, and the last one, on the spare type, ends it.
    for (const HelpTopicText& text : CATALOGUE) {
        // Fills the topic by position, so the six texts have to stand in the member order of
        // HelpTopic: keywords, description, examples, target, command, syntax. All six have the
        // same type, and a swapped pair would compile and merely print in the wrong place; a
        // member inserted in the middle of HelpTopic would shift the later ones in the same way.
        // Each pointer is copied into a string of its own up to the terminating zero, so later
        // changes to a topic leave the table untouched. The finished temporary is then moved into
        // the list.
        topics.push_back(HelpTopic{text.keywords, text.description, text.examples, text.target, text.command,
                                   text.syntax});
    }
}
