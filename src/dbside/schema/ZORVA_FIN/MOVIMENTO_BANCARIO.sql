-- Movements of the bank accounts: a receipt credited to an account.
CREATE TABLE ZORVA_FIN.MOVIMENTO_BANCARIO (
    SEQUENCIAL_MOVIMENTO       NUMBER(10) NOT NULL PRIMARY KEY,
    SEQUENCIAL_CONTA_CORRENTE  NUMBER(10),
    DATA_MOVIMENTO             DATE,
    ESPECIE                    VARCHAR2(5),
    DOCUMENTO                  VARCHAR2(20),
    -- A movement written by a settlement: its key under the settlement's name, date, history,
    -- species, value, origin ('R' receivables) and company.
    SEQUENCIAL_MOVIMENTO_BANCARIO  NUMBER(10),
    SEQUENCIAL_COBRANCA        NUMBER(10),
    CODIGO_OBJETO_CUSTO        NUMBER(10),
    DATA                       DATE,
    CODIGO_EMPENHO             NUMBER(10),
    CODIGO_HISTORICO           NUMBER(10),
    CODIGO_ESPECIE_MOVIMENTO   VARCHAR2(5),
    COMPLEMENTO                VARCHAR2(200),
    NOMINAL                    VARCHAR2(100),
    VALOR                      NUMBER(15,2),
    DATA_CONCILIACAO           DATE,
    ORIGEM                     VARCHAR2(1),
    USUARIO_ESTORNO            VARCHAR2(30),
    JUSTIFICATIVA_ESTORNO      VARCHAR2(200),
    DATA_ESTORNO               DATE,
    CODIGO_EMPRESA             NUMBER(4),
    -- "C" once reconciled with the bank statement.
    SITUACAO                   VARCHAR2(1)
);
