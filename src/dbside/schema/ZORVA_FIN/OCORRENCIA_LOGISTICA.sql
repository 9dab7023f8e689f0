-- Logistics occurrences, each of which may have recorded an occurrence on a payable title.
CREATE TABLE ZORVA_FIN.OCORRENCIA_LOGISTICA (
    ID_OCORRENCIA_LOGISTICA  NUMBER(10) NOT NULL PRIMARY KEY,
    ID_HISTORICO_OCORRENCIA  NUMBER(10)
);
