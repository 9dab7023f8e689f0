-- Cancelled settlements of titles: TIPO "P" payable (ID_DOCUMENTO its key), "R" receivable.
CREATE TABLE ZORVA_FIN.HISTORICO_CANCELAMENTO_LIQUIDA (
    ID_HISTORICO_CANCELAMENTO  NUMBER(10) NOT NULL PRIMARY KEY,
    TIPO                       VARCHAR2(1),
    ID_DOCUMENTO               NUMBER(10),
    DATA_BAIXA                 DATE,
    VALOR                      NUMBER(15,2),
    USUARIO                    VARCHAR2(30),
    DATA_CRIACAO               DATE
);
