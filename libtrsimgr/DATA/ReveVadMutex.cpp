#include "libtrsimgr/DATA/ReveVadMutex.h"

ReveVadMutex::ReveVadMutex() : m_marker(aliveMarker), m_handle(new std::recursive_mutex) {}

ReveVadMutex::~ReveVadMutex()
{
    if (m_marker == deadMarker)
        return;
    delete m_handle;
    m_handle = nullptr;
    m_marker = deadMarker;
}

void ReveVadMutex::Take()
{
    m_handle->lock();
}

void ReveVadMutex::Release()
{
    m_handle->unlock();
}
