-- Fuelling orders of a trip: where the vehicle fills up and how much.
CREATE TABLE ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO (
    ID_CTE_VIAGEM_ABASTECIMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE_VIAGEM                NUMBER(10) NOT NULL,
    CODIGO                       NUMBER(10),
    FORNECEDOR_ID_ENTIDADE       NUMBER(10),
    PLACA                        VARCHAR2(8),
    COMBUSTIVEL                  VARCHAR2(40),
    QUANTIDADE                   NUMBER(15,3),
    -- 1: fill the tank.
    COMPLETAR_TANQUE             NUMBER(1),
    CANCELADO                    NUMBER(1),
    SEQUENCIAL_NOTA_ENTRADA      NUMBER(10)
);
CREATE INDEX ZORVA_FIS.IX_CTE_VIAGEM_ABASTECIMENTO ON ZORVA_FIS.CTE_VIAGEM_ABASTECIMENTO (ID_CTE_VIAGEM);
