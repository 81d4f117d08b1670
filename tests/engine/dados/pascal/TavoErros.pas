{ Stand-in for the engine's message unit: the two texts generated units name. }
unit TavoErros;

interface

const
  erInicializacao = 'Erro Interno de Inicialização - ';
  erMaquinaEntradaInexistente = 'A sub maquina de entrada "%s" da sub maquina "%s" não foi encontrada.';

implementation

end.
