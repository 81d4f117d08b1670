{ Stand-in: the adaptive-action classes are declared in TavoObjects. }
unit TavoAcaoAdaptativa;

interface

implementation

end.
