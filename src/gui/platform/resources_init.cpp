#include "gui/platform/resources_init.h"

#include <QtCore/qglobal.h>

void SigileroInitResources() { Q_INIT_RESOURCE(sigilero); }
