-- Sectors of the company that answer for the occurrences of a goods return.
CREATE TABLE ZORVA_VEN.SETOR_OCORRENCIA_DEVOLUCAO (
    ID_SETOR_OCORRENCIA_DEVOLUCAO  NUMBER(10) NOT NULL PRIMARY KEY,
    DESCRICAO                      VARCHAR2(100)
);
