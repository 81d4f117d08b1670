{ Stand-in for a semantic-routine unit: the routines the test's transitions name. }
unit TavoSemantica;

interface

uses TavoObjects;

procedure GuardarDigito(var Maquina: aSubMaquina; Entrada: aSubMaquina; Imagem: string);

implementation

procedure GuardarDigito(var Maquina: aSubMaquina; Entrada: aSubMaquina; Imagem: string);
begin
end;

end.
