#include "libtrsimgr/HARDWARE/ScsiDeviceToTolkDeviceAdapter.h"

#include "libtrsimgr/HARDWARE/ControllerCommands.h"

std::uint32_t ScsiDeviceToTolkDeviceAdapter::funcControlObjInfo(std::uint32_t operation,
                                                                ReveVad::REVEVAD_TOLK_REQUEST* in,
                                                                ReveVad::REVEVAD_TOLK_REQUEST*)
{
    if (m_carrier == nullptr)
        return ReveVad::Result::notSupported;
    return Hardware::Commands::sendWrapped(*m_carrier, operation, *in);
}
