#include "transport/CacheSettings.h"

#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "transport/CacheStore.h"
#include "transport/InformationManagerBinding.h"
#include "transport/TransportLock.h"

namespace CacheMod {

namespace {

constexpr std::uint32_t RESCAN_DURING_DISCOVERY_OPTION = 1;
constexpr std::uint32_t OPTION_READ = 0;
constexpr std::uint32_t OPTION_WRITE = 1;

struct Switches {
    bool cacheModEnabled = false;
    bool virtualState = false;
    bool defaultCache = false;
    bool inheritance = false;
};

Switches& switches()
{
    static Switches current;
    return current;
}

std::uint8_t codeOf(bool on)
{
    return on ? SettingCode::ON : SettingCode::OFF;
}

// A request sets the switch (on only while the module is on); 0 answers it.
void applyCode(std::uint8_t& code, bool& flag, bool allowed)
{
    if (code == SettingCode::ASK) {
        code = codeOf(flag);
        return;
    }
    flag = allowed && code == SettingCode::ON;
}

void emptyEverything()
{
    CacheStore& store = cacheStore();
    store.states.clear();
    store.handleTree.clear();
    store.firstDiscoveryHandles.clear();
    store.rescannedObjectTypes.clear();
}

void switchModuleOff()
{
    Switches& current = switches();
    current.virtualState = false;
    current.defaultCache = false;
    current.inheritance = false;
    cacheStore().firstDiscoveryHasRun = false;
    if (!isRescanDuringDiscoveryEnabled())
        setRescanDuringDiscovery(true);
}

void applyModuleCode(std::uint8_t& code)
{
    Switches& current = switches();
    if (code == SettingCode::ASK) {
        code = codeOf(current.cacheModEnabled);
        return;
    }
    const bool requested = code == SettingCode::ON;
    if (requested != current.cacheModEnabled)
        emptyEverything();
    current.cacheModEnabled = requested;
    if (!requested)
        switchModuleOff();
}

void applyContents(IMHandle handle, std::uint8_t& contents, const _CACHE_STATE& state)
{
    if (contents == ContentsCode::ASK) {
        contents = state.entryCount() != 0 ? ContentsCode::HOLDS_ENTRIES : ContentsCode::EMPTY;
        return;
    }
    if (!state.cacheEnabled)
        return;
    if (contents == ContentsCode::CLEAR)
        cacheModInvalidateDevice(handle, false);
    else if (contents == ContentsCode::CLEAR_WITH_INHERITORS)
        cacheModInvalidateDevice(handle, true);
}

} // namespace

std::uint32_t cacheModModuleSettings(_CACHEMOD_SETTINGS* settings)
{
    if (settings == nullptr)
        return ReveVad::Result::invalidRequest;
    const TransportLock lock;
    applyModuleCode(settings->cacheMod);
    Switches& current = switches();
    applyCode(settings->virtualState, current.virtualState, current.cacheModEnabled);
    applyCode(settings->deviceCacheDefault, current.defaultCache, current.cacheModEnabled);
    applyCode(settings->inheritance, current.inheritance, current.cacheModEnabled);
    return ReveVad::Result::success;
}

std::uint32_t cacheModDeviceSettings(_CACHEMOD_DEVICE_SETTINGS* settings)
{
    if (settings == nullptr)
        return ReveVad::Result::invalidRequest;
    const TransportLock lock;
    _CACHE_STATE* state = findCacheState(settings->handle);
    if (state == nullptr)
        return ReveVad::Result::invalidHandle;
    if (settings->deviceCache != SettingCode::ASK) {
        const bool requested = settings->deviceCache == SettingCode::ON;
        if (requested != state->cacheEnabled)
            cacheModSetDeviceEnabled(settings->handle, requested);
        state->inheritsParent = false;
    } else {
        settings->deviceCache = codeOf(state->cacheEnabled);
    }
    if (settings->inherited == SettingCode::ASK)
        settings->inherited = codeOf(state->inheritsParent);
    applyContents(settings->handle, settings->contents, *state);
    return ReveVad::Result::success;
}

void cacheModAddDeviceState(IMHandle handle)
{
    const TransportLock lock;
    CacheStore& store = cacheStore();
    if (store.states.count(handle) != 0)
        return;
    _CACHE_STATE state;
    state.cacheEnabled = switches().defaultCache;
    if (switches().inheritance) {
        if (const auto parent = store.handleTree.parentOf(handle)) {
            const _CACHE_STATE* parentState = findCacheState(*parent);
            state.cacheEnabled = parentState != nullptr && parentState->cacheEnabled;
            state.inheritsParent = true;
        }
    }
    store.states.emplace(handle, std::move(state));
}

void cacheModInvalidateDevice(IMHandle handle, bool withInheritors)
{
    const TransportLock lock;
    cacheStore().rescannedObjectTypes.clear();
    cacheModClearDeviceCaches(handle, withInheritors);
}

void cacheModClearDeviceCaches(IMHandle handle, bool withInheritors)
{
    const TransportLock lock;
    if (_CACHE_STATE* state = findCacheState(handle))
        state->clearCaches();
    if (!withInheritors)
        return;
    cacheStore().handleTree.forEachChild(handle, [](IMHandle child) {
        if (cacheStateOf(child).inheritsParent)
            cacheModClearDeviceCaches(child, true);
    });
}

void cacheModSetDeviceEnabled(IMHandle handle, bool enabled)
{
    const TransportLock lock;
    if (!enabled)
        cacheModInvalidateDevice(handle, false);
    cacheStateOf(handle).cacheEnabled = enabled;
    cacheStore().handleTree.forEachChild(handle, [enabled](IMHandle child) {
        if (cacheStateOf(child).inheritsParent)
            cacheModSetDeviceEnabled(child, enabled);
    });
}

bool isRescanDuringDiscoveryEnabled()
{
    std::uint32_t value = 1;
    return callReveVadOption(RESCAN_DURING_DISCOVERY_OPTION, &value, OPTION_READ) != 0 || value == 1;
}

bool setRescanDuringDiscovery(bool enabled)
{
    std::uint32_t value = enabled ? 1 : 0;
    return callReveVadOption(RESCAN_DURING_DISCOVERY_OPTION, &value, OPTION_WRITE) == ReveVad::Result::success;
}

bool isCacheModEnabled()
{
    const TransportLock lock;
    return switches().cacheModEnabled;
}

bool isVirtualStateEnabled()
{
    const TransportLock lock;
    return switches().virtualState;
}

} // namespace CacheMod
