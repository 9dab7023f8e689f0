-- One row per call of a resource: what was sent and received, the outcome, and whether it is still
-- pending (1) or was settled by a later call of the same resource, label and key.
CREATE TABLE ZORVA_MAT.integracao_log (
    id_integracao_log      NUMBER(10) NOT NULL PRIMARY KEY,
    id_integracao_recurso  NUMBER(10),
    timestamp_log          DATE,
    identificador          VARCHAR2(20),
    chave                  VARCHAR2(100),
    situacao               VARCHAR2(100),
    json_envio             CLOB,
    json_retorno           CLOB,
    mensagem_retorno       VARCHAR2(4000),
    resolve_integracao     NUMBER(1),
    id_resolve_integracao  NUMBER(10)
);
CREATE INDEX ZORVA_MAT.IX_INTEGRACAO_LOG_RECURSO ON ZORVA_MAT.integracao_log (id_integracao_recurso, chave);
