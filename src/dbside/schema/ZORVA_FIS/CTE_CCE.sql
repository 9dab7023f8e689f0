-- Correction letters of a CT-e. A letter is pending while SEQUENCIAL_EVENTO is 0 and it has no
-- protocol; authorised once the authority's protocol, the event number, the registration date and
-- the event text are stored.
CREATE TABLE ZORVA_FIS.CTE_CCE (
    ID_CTE_CCE            NUMBER(10) NOT NULL PRIMARY KEY,
    ID_CTE                NUMBER(10) NOT NULL,
    DATA_CRIACAO          DATE,
    USUARIO_CRIACAO       VARCHAR2(30),
    SEQUENCIAL_EVENTO     NUMBER(3) DEFAULT 0,
    CONDICAO_USO          VARCHAR2(1000),
    NUMERO_PROTOCOLO      VARCHAR2(20),
    DATA_REGISTRO_EVENTO  DATE,
    XML                   CLOB,
    TX2                   CLOB,
    DATA_ULTIMO_EMAIL     DATE,
    USUARIO_ULTIMO_EMAIL  VARCHAR2(30)
);
CREATE INDEX ZORVA_FIS.IX_CTE_CCE_CTE ON ZORVA_FIS.CTE_CCE (ID_CTE);
