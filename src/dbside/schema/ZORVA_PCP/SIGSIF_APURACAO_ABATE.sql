-- The SIGSIF slaughter verification of a slaughter date; FECHAMENTO_DATA filled once it is closed,
-- SITUACAO "A" while it is reopened.
CREATE TABLE ZORVA_PCP.SIGSIF_APURACAO_ABATE (
    ID_SIGSIF_APURACAO_ABATE  NUMBER(10) NOT NULL PRIMARY KEY,
    DATA_ABATE                DATE,
    FECHAMENTO_DATA           DATE,
    SITUACAO                  VARCHAR2(1)
);
