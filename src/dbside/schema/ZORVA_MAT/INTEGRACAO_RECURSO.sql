-- The resources (endpoints) of an API: the service path appended to its address, and the time and
-- short outcome of the last call logged.
CREATE TABLE ZORVA_MAT.integracao_recurso (
    id_integracao_recurso  NUMBER(10) NOT NULL PRIMARY KEY,
    id_integracao_api      NUMBER(10) NOT NULL,
    nome_recurso           VARCHAR2(100),
    stored_procedure       VARCHAR2(500),
    frequencia             NUMBER(10),
    id_job                 NUMBER(10),
    resolve_automatico     NUMBER(1),
    ponteiro_integracao    DATE,
    ultima_mensagem        VARCHAR2(200)
);
