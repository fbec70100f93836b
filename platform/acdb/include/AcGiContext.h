// AcGiContext: what a drawable may ask about the drawing it is drawn for.
#pragma once

#include "adesk.h"

class AcDbDatabase;

class AcGiContext {
public:
    virtual ~AcGiContext() = default;

    // The database being drawn (not owned).
    virtual AcDbDatabase* database() const = 0;
    // Drawing for PostScript output or for a plot: never here.
    virtual Adesk::Boolean isPsOut() const = 0;
    virtual Adesk::Boolean isPlotGeneration() const = 0;
    virtual bool isBoundaryClipping() const = 0;
};
