/*
 * Holds the words that the line editor knows and loads them into a processor's command tree. Each
 * table row becomes a node under the root, and the names in its two lists become that node's
 * children, so the tree built here is two levels deep. The processor's root must exist beforehand,
 * because the rows are added with a null parent, which stands for the root.
 */
#include "cli/lineeditor/CommandTreeTable.h"

#include "cli/grammar/Tokenizer.h"
#include "cli/lineeditor/CmdLineProcessor.h"

#include <array>

namespace {

constexpr bool KEYWORD = true;
constexpr bool PARAMETER = false;

// One top-level word with the blank-separated names of its keyword and parameter children.
struct TopLevelWord {
    const char* name;
    // Applies to the top-level word itself. The same name may differ elsewhere: "slot" is a
    // parameter at the top level and under "controller", but a keyword under "help".
    bool isKeyword;
    // A list split over several literals is joined by the compiler, so each piece but the last
    // must end in a blank; otherwise "chassisname" and "chassisslot" would become one word.
    const char* keywords;
    const char* parameters;
};

// The size must match the number of rows: too many do not compile, and too few leave rows of null
// pointers that cannot be made into names. Row order is free, since the tree sorts names itself.
// There is no column for aliases, so "ld" and "logicaldrive", like "ctrl" and "controller", repeat
// the same lists, and a change to one has to be made in the other too.
constexpr std::array<TopLevelWord, 34> COMMAND_TREE = {{
    {"all", KEYWORD, "delete diag setcache show", ""},
    {"array", KEYWORD, "add all create delete heal ld logicaldrive modify remove show", ""},
    {"chassisname", PARAMETER, "array autoconfig create delete diag logicaldrive modify physicaldrive sep show", ""},
    {"clear", KEYWORD, "target", ""},
    {"controller", KEYWORD, "all create delete diag logicaldrive modify nonvt physicaldrive",
     "chassisname serialnumber slot"},
    {"create", KEYWORD, "", "drives parityinitializationmethod raid sectors size stripsize type"},
    {"ctrl", KEYWORD, "all create delete diag logicaldrive modify nonvt physicaldrive",
     "chassisname serialnumber slot"},
    {"delete", KEYWORD, "forced", ""},
    {"diag", KEYWORD, "", "file rip xml"},
    {"enc", KEYWORD, "all show", "serialnumber sn"},
    {"enclosure", KEYWORD, "all show", "serialnumber sn"},
    {"exit", KEYWORD, "", ""},
    {"heal", KEYWORD, "", "drives"},
    {"help", KEYWORD,
     "adapterid add all array arrayaccelerator autoconfig bootcontroller bootvolume cacheratio chassisname "
     "chassisslot clear config configurationmode connectionname consolidatespace controller create ctrl "
     "degradedperformanceoptimization delete detail diag drives drivewritecache elevatorsort enableeraseddrive "
     "enclosure erase erasepattern exit expand expandpriority help logicaldrive migrate mnpdelay modify "
     "nobatterywritecache nonvt parityinitializationmethod physicaldrive postprompttimeout preferredpathmode "
     "queuedepth quit raid raid1writebuffering readcache rebuildpriority redundantcontroller reenable remove "
     "rescan sep serialnumber set shorthand show size slot spareactivationmode spares ssdinfo ssdpd ssp status "
     "stoperase stripsize surfaceanalysiseventnotify target type version waitforcacheroom",
     ""},
    {"ld", KEYWORD, "add all delete modify show", ""},
    {"logicaldrive", KEYWORD, "add all delete modify show", ""},
    {"migrate", KEYWORD, "", ""},
    {"modify", KEYWORD, "adapterid consolidatespace disablepd enableeraseddrive erase expand forced reenable stoperase",
     "arrayaccelerator bootcontroller bootvolume cacheratio chassisname chassisslot configurationmode "
     "connectionname degradedperformanceoptimization drives drivewritecache duration elevatorsort erasepattern "
     "expandpriority ldacceleration led mnpdelay newarray nobatterywritecache postprompttimeout "
     "preferredpathmode queuedepth raid raid1writebuffering readcache rebuildpriority redundantcontroller "
     "serialnumber size spareactivationmode spares stripsize surfaceanalysiseventnotify surfacescandelay "
     "waitforcacheroom"},
    {"nonvt", KEYWORD, "show", ""},
    {"pd", KEYWORD, "add all modify show", ""},
    {"physicaldrive", KEYWORD, "add all modify show", ""},
    {"quit", KEYWORD, "", ""},
    {"rescan", KEYWORD, "", ""},
    {"sep", KEYWORD, "all modify show", ""},
    {"serialnumber", PARAMETER,
     "array autoconfig create delete diag enclosure logicaldrive modify physicaldrive sep setcache show ssdpd", ""},
    {"set", KEYWORD, "target", "exitonerror view"},
    {"setcache", KEYWORD, "", "action"},
    {"show", KEYWORD, "config detail exitonerror ssdinfo ssp status target view", ""},
    {"slot", PARAMETER,
     "array autoconfig create delete diag enclosure logicaldrive modify physicaldrive sep setcache show ssdpd", ""},
    {"ssdinfo", PARAMETER, "detail summary", ""},
    {"ssdpd", PARAMETER, "add all modify show", ""},
    {"ssdphysicaldrive", KEYWORD, "add all modify show", ""},
    {"target", KEYWORD, "controller ctrl", ""},
    {"version", KEYWORD, "", ""},
}};

void addChildren(CmdLineProcessor& processor, CmdTreeNode* parent, const char* names, bool isKeyword)
{
    // A name may occur only once per parent, counting both lists together, because Add_Node ends
    // the process on a duplicate.
    for (const std::string& name : CLI_HELPERS::tokenize(names, false, ' ')) {
        processor.Add_Node(parent, name, isKeyword);
    }
}

} // namespace

void buildCommandTree(CmdLineProcessor& processor)
{
    for (const TopLevelWord& word : COMMAND_TREE) {
        // The returned node is the parent for both lists, whose names end up in one sorted
        // sequence. For "controller", the parameter "chassisname" lands between the keywords "all"
        // and "create". Loading the table twice under the same root would stop at the first
        // repeated word.
        CmdTreeNode* node = processor.Add_Node(nullptr, word.name, word.isKeyword);
        addChildren(processor, node, word.keywords, KEYWORD);
        addChildren(processor, node, word.parameters, PARAMETER);
    }
}

void buildCommandTree()
{
    buildCommandTree(CurrentCommandLine);
}
